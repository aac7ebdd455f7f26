#!/usr/bin/env bash
# The set-up before the first build: what scripts/install-deps installs for each purpose, with
# a fake apt-get, dpkg-query, id and sudo on a PATH of their own; and the one download of the
# build failing in one line.
#   setup_test.sh SOURCE_DIR
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The commands install-deps may use, and the fakes in front of them. The fakes log to $log.
bin=$tmp/bin
log=$tmp/log
mkdir -p "$bin"
for tool in bash sed awk grep tr dirname env cat printf; do
  path=$(command -v "$tool" || true)
  [ -z "$path" ] || [ "${path:0:1}" != / ] || ln -s "$(readlink -f "$path")" "$bin/$tool"
done
# FAKE_INSTALLED: lines of a package name and what it provides.
cat >"$bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
format=${2#-f=}
name=${3:-}
if [ -z "$name" ]; then
  while read -r p provides; do echo "installed $provides"; done <"$FAKE_INSTALLED"
  exit 0
fi
awk -v p="$name" '$1 == p { found = 1 } END { exit !found }' "$FAKE_INSTALLED" || exit 1
printf installed
EOF
cat >"$bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$FAKE_LOG"
EOF
cat >"$bin/id" <<'EOF'
#!/usr/bin/env bash
echo "$FAKE_UID"
EOF
# Like sudo, it resets the environment; FAKE_SUDO=refuse makes it say no.
cat >"$tmp/sudo" <<'EOF'
#!/usr/bin/env bash
if [ "$1" = -v ]; then [ "${FAKE_SUDO:-}" != refuse ] || exit 1; exit 0; fi
echo "sudo $*" >>"$FAKE_LOG"
exec env -u DEBIAN_FRONTEND "$@"
EOF
chmod +x "$bin"/* "$tmp/sudo"

# A small list of every purpose, with both sound servers.
fixture=$tmp/tree/scripts
mkdir -p "$fixture"
cp "$src/scripts/install-deps" "$fixture/"
cat >"$fixture/packages.txt" <<'EOF'
# a comment
[run]
cmake
qt6-base-dev  # the toolkit
npm

[tests]
googletest
pulseaudio
pipewire-pulse
pulseaudio-utils

[fuzz-bench]
clang

[package]
dpkg-dev
EOF

# deps PATHS INSTALLED UID ARGS...: runs install-deps, its output in $out, its status in $rc;
# what apt-get was asked for in $installs.
deps() {
  local script=$1 installed=$2 uid=$3
  shift 3
  printf '%s\n' "$installed" | sed '/^$/d' >"$tmp/installed"
  : >"$log"
  rc=0
  out=$(env -i PATH="$PATH_FOR_TEST" FAKE_INSTALLED="$tmp/installed" FAKE_LOG="$log" \
    FAKE_UID="$uid" FAKE_SUDO="${FAKE_SUDO:-}" ZORVIK_EVERY_SOUND_SERVER="${EVERY:-}" \
    "$script" "$@" 2>&1) || rc=$?
  installs=$(sed -n 's/.*apt-get install -y -q --no-install-recommends \(.*\) (DEBIAN.*/\1/p' "$log")
}
PATH_FOR_TEST=$bin
asked() { tr ' ' '\n' <<<"$installs" | grep -qxF -- "$1"; }
expect() {  # expect WHAT WANT: the packages asked for
  [ "$rc" = 0 ] && [ "$installs" = "$2" ] || fail "$1: got '$installs' (status $rc): $out"
}

# Each purpose installs its own list; none named is the first one.
deps "$fixture/install-deps" "" 0 run
expect "run" "cmake qt6-base-dev npm"
grep -q "^apt-get update -q (DEBIAN_FRONTEND=noninteractive)" "$log" ||
  fail "no apt-get update before the install: $(cat "$log")"
deps "$fixture/install-deps" "" 0
expect "no purpose" "cmake qt6-base-dev npm"
deps "$fixture/install-deps" "" 0 tests
expect "tests: the first sound server listed, not both" "googletest pulseaudio pulseaudio-utils"
deps "$fixture/install-deps" "" 0 fuzz-bench package
expect "fuzz-bench and package" "clang dpkg-dev"
deps "$fixture/install-deps" "cmake
nodejs npm
googletest" 0 run tests
expect "what is installed, or provided, is left out" "qt6-base-dev pulseaudio pulseaudio-utils"

# No sound server beside the one there.
for server in pulseaudio pipewire-pulse; do
  deps "$fixture/install-deps" "$server" 0 tests
  expect "tests beside $server" "googletest pulseaudio-utils"
done

# A machine that asks for every server, beside one already there.
EVERY=1 deps "$fixture/install-deps" "pulseaudio" 0 tests
expect "tests with every sound server" "googletest pipewire-pulse pulseaudio-utils"

# Nothing missing: nothing to say, no apt-get.
deps "$fixture/install-deps" "cmake
qt6-base-dev
npm" 0 run
[ "$rc" = 0 ] && [ -z "$out" ] && [ ! -s "$log" ] || fail "all installed: $rc '$out' $(cat "$log")"

deps "$fixture/install-deps" "" 0 bogus
[ "$rc" = 2 ] && grep -q "no purpose 'bogus'" <<<"$out" || fail "unknown purpose: $rc $out"
[ ! -s "$log" ] || fail "unknown purpose ran apt-get"

# Not root: through sudo, which keeps apt-get from asking; without sudo, or refused, the
# command to run as root instead, and nothing installed.
ln -s "$tmp/sudo" "$bin/sudo"
deps "$fixture/install-deps" "" 1000 run
expect "through sudo" "cmake qt6-base-dev npm"
grep -q "^sudo DEBIAN_FRONTEND=noninteractive apt-get install" "$log" &&
  ! grep -q "DEBIAN_FRONTEND=)" "$log" || fail "sudo dropped DEBIAN_FRONTEND: $(cat "$log")"
FAKE_SUDO=refuse deps "$fixture/install-deps" "" 1000 run tests
[ "$rc" = 1 ] && [ ! -s "$log" ] &&
  grep -qF "sudo refused; install them as root with: su -c '$fixture/install-deps run tests'" \
    <<<"$out" || fail "sudo refusing: $rc '$out' $(cat "$log")"
rm "$bin/sudo"
deps "$fixture/install-deps" "" 1000
[ "$rc" = 1 ] && [ ! -s "$log" ] &&
  grep -qF "sudo is not installed; install them as root with: su -c '$fixture/install-deps'" \
    <<<"$out" || fail "no sudo: $rc '$out' $(cat "$log")"

# The real lists: `make run` gets no test, benchmark or package tool, and no sound server.
deps "$src/scripts/install-deps" "" 0 run
for want in qt6-base-dev libpulse-dev flite npm fonts-lohit-deva; do
  asked "$want" || fail "run lacks $want: $installs"
done
for unwanted in googletest pulseaudio pipewire-pulse xvfb lintian clang libbenchmark-dev \
  qt6-svg-dev; do
  ! asked "$unwanted" || fail "run installs $unwanted"
done
deps "$src/scripts/install-deps" "pipewire-pulse" 0 run tests fuzz-bench package
for want in googletest xvfb lintian clang dpkg-dev pulseaudio-utils; do
  asked "$want" || fail "the whole list lacks $want: $installs"
done
! asked pulseaudio || fail "pulseaudio beside pipewire-pulse: $installs"

# The picture download: a failing npm is told in one line that says what and how to retry.
mkdir -p "$tmp/npm"
printf '#!/bin/sh\necho "npm ERR! code ENOTFOUND"\necho "npm ERR! network request failed" >&2\nexit 1\n' \
  >"$tmp/npm-offline"
printf '#!/bin/sh\necho ok >node_modules.txt\n' >"$tmp/npm-online"
chmod +x "$tmp/npm-offline" "$tmp/npm-online"
rc=0
out=$("$src/media/fetch-pictures" "$tmp/npm-offline" "$tmp/npm" 2>&1) || rc=$?
[ "$rc" = 1 ] && [ "$(wc -l <<<"$out")" = 1 ] || fail "npm failing: $rc '$out'"
for word in "@iconify-json/noto" "needs the network once" "run the build again" "$tmp/npm/npm.log"; do
  grep -qF -- "$word" <<<"$out" || fail "npm failing: the line lacks '$word': $out"
done
grep -q ENOTFOUND "$tmp/npm/npm.log" || fail "npm's own words are not kept"
rc=0
out=$("$src/media/fetch-pictures" "$tmp/npm-online" "$tmp/npm" 2>&1) || rc=$?
[ "$rc" = 0 ] && [ -z "$out" ] && [ -e "$tmp/npm/node_modules.txt" ] || fail "npm working: $rc '$out'"

[ "$failures" = 0 ] || exit 1
echo PASS
