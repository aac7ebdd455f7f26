#!/usr/bin/env bash
# A parent's first run: build the .deb, check it as a distribution would (its Depends,
# lintian), install it into a scratch root with dpkg, check what a desktop needs of it, start
# the installed program under Xvfb as on a Wayland session with an X server, see the menu
# drawn and hear the start-up sound on a null sink, leave through the menu's exit option, and
# remove the package again. Then the same tree installed without a package.
#   deb_test.sh BUILD_DIR CPACK VERSION CMAKE
set -euo pipefail
build=$1 cpack=$2 version=$3 cmake=$4
id=org.zorvik.Zorvik

tmp=$(mktemp -d)
pids=()
# Installing writes its list of files into the build folder; the user's own stays.
manifest=$build/install_manifest.txt
[ ! -e "$manifest" ] || cp -p "$manifest" "$tmp/manifest"
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -e "$tmp/manifest" ]; then cp -p "$tmp/manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "== ${SECONDS}s: $*"; }

step "building the package"
# The build is complete when tests run: the generator named here has no preinstall step, so
# cpack does not walk every target of the build again.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" -D CPACK_CMAKE_GENERATOR=Ninja \
  >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/pkg/zorvik_"$version"_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for want in libqt6widgets6 libpulse0 libsndfile1 fonts-dejavu-core fonts-liberation2 \
  fonts-lohit-deva; do
  grep -q "\b$want\b" <<<"$depends" || fail "the package does not depend on $want"
done
# A pin to one Qt release makes the package uninstallable at the next Qt upload. Told at the
# end, so that the rest is checked all the same.
pinned=""
if grep -q "qt6-base-abi" <<<"$depends"; then
  private=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/zorvik/zorvik >"$tmp/zorvik.bin" &&
    objdump -T "$tmp/zorvik.bin" | grep -c Qt_6_PRIVATE_API || true)
  pinned="the package depends on qt6-base-abi, pinned to one Qt release (the program uses"
  pinned+=" $private symbols of Qt's private API)"
fi

step "lintian"
# Informational and pedantic tags are shown; those the package keeps are explained in
# packaging/lintian-overrides.
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 ||
  { cat "$tmp/lintian.log"; fail "lintian found errors or warnings, or did not run"; }
grep -v "^running with root" "$tmp/lintian.log" || true

step "installing it with dpkg into a scratch root"
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless)
"${dpkg[@]}" -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg -i"; }
prog=$root/usr/lib/zorvik
for f in usr/bin/zorvik usr/lib/zorvik/zorvik usr/lib/zorvik/Data/Scene.jpg \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/doc/zorvik/copyright; do
  [ -e "$root/$f" ] || fail "missing /$f"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(identify -format %wx%h "$png")" = "${size}x${size}" ] || fail "icon $size"
done
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$id.metainfo.xml"
# The media library lies with the shared data, and the program folder links to its folders.
share=$(readlink -f "$root/usr/share/zorvik")
for folder in Data Images Waves; do
  [ -L "$prog/$folder" ] && [ "$(readlink -f "$prog/$folder")" = "$share/$folder" ] ||
    fail "/usr/lib/zorvik/$folder is no link to /usr/share/zorvik/$folder"
done
left=$(find "$prog" -mindepth 1 -not -name zorvik -not -name zorvik-media -not -type l)
[ -z "$left" ] || fail "more than the programs in /usr/lib/zorvik: $left"
"$prog/zorvik-media" check "$prog" >"$tmp/check.log" || { cat "$tmp/check.log"; fail "media"; }
# The documents: the credits as the build filled them in, the changelog of this version, a
# manual page naming every option of --help.
doc=$root/usr/share/doc/zorvik
! grep -n "@[a-z]*:[^@ ]*@" "$doc/CREDITS" || fail "CREDITS has unfilled placeholders"
grep -q "Flite [0-9]" "$doc/CREDITS" || fail "CREDITS names no Flite version"
zcat "$doc/changelog.gz" | head -1 | grep -qF "zorvik ($version)" || fail "changelog of $version"
man=$(zcat "$root/usr/share/man/man1/zorvik.1.gz")
for option in $("$root/usr/bin/zorvik" --help | grep -o -- "--[a-z]\+" | sort -u); do
  grep -qF -- "${option//-/\\-}" <<<"$man" || fail "the manual page lacks $option"
done

step "the command line"
[ "$("$root/usr/bin/zorvik" --version)" = "zorvik $version" ] || fail "--version"
help=$("$root/usr/bin/zorvik" --help)
grep -q "^Usage: zorvik" <<<"$help" || fail "--help: $help"
grep -qF "Media library (Data, Images, Waves): $share" <<<"$help" ||
  fail "--help does not name the media library's folder: $help"
rc=0
"$root/usr/bin/zorvik" --scale 5 >/dev/null 2>"$tmp/err" || rc=$?
[ "$rc" = 2 ] && grep -q "from 1 to 4.*not '5'" "$tmp/err" || fail "--scale 5 gave $rc $(cat "$tmp/err")"
rc=0
"$root/usr/bin/zorvik" --bogus >/dev/null 2>"$tmp/err" || rc=$?
[ "$rc" = 2 ] && grep -q "unknown argument '--bogus'" "$tmp/err" || fail "--bogus gave $rc"
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/zorvik" 2>"$tmp/err" || rc=$?
[ "$rc" = 1 ] && grep -q "no display" "$tmp/err" || fail "without a display: $rc $(cat "$tmp/err")"

step "a null sound sink and an X screen"
run=$tmp/run
mkdir -m 700 "$run"
export HOME=$tmp XDG_RUNTIME_DIR=$run PULSE_SERVER=unix:$run/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L "module-null-sink sink_name=zk rate=22050 channels=1" \
  -L "module-native-protocol-unix socket=$run/native auth-anonymous=1" 2>"$tmp/pulse.log" &
pids+=($!)
Xvfb -displayfd 3 -br -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [ -S "$run/native" ] && [ -s "$tmp/display" ] && break
  sleep 0.1
done
[ -S "$run/native" ] || { cat "$tmp/pulse.log"; fail "pulseaudio did not start"; }
[ -s "$tmp/display" ] || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
display=:$(cat "$tmp/display")
parec --device=zk.monitor --format=s16le --rate=22050 --channels=1 --latency-msec=20 \
  >"$tmp/capture.raw" &
pids+=($!)
# The capture is live once the monitor delivers data.
for _ in $(seq 100); do
  [ "$(stat -c %s "$tmp/capture.raw")" -gt 4410 ] && break
  sleep 0.05
done
[ "$(stat -c %s "$tmp/capture.raw")" -gt 4410 ] || fail "no capture"

step "starting the installed program"
# A Wayland session whose compositor is absent: the program must go through the X server.
env -u QT_QPA_PLATFORM DISPLAY="$display" WAYLAND_DISPLAY=wayland-zorvik-absent \
  XDG_SESSION_TYPE=wayland "$root/usr/bin/zorvik" >"$tmp/zorvik.log" 2>&1 &
zorvik=$!
pids+=("$zorvik")
# The menu is 800 x 600, centred on the 1024 x 768 screen, its scene picture behind the options.
menu_drawn() {
  DISPLAY=$display import -window root "$tmp/screen.png"
  convert "$tmp/screen.png" -crop 800x600+112+84 +repage "$tmp/menu.png"
  colours=$(identify -format %k "$tmp/menu.png")
  distance=$({ compare -metric RMSE "$tmp/menu.png" "$prog/Data/Scene.jpg" null: 2>&1 || true; } |
    sed 's/.*(\(.*\))/\1/')
  outside=$(convert "$tmp/screen.png" -crop 112x768+0+0 +repage -format %k info:)
  [ "$colours" -gt 1000 ] && awk -v d="$distance" 'BEGIN { exit !(d < 0.2) }'
}
for _ in $(seq 60); do
  kill -0 "$zorvik" 2>/dev/null || { cat "$tmp/zorvik.log"; fail "the program ended by itself"; }
  menu_drawn && break
  sleep 0.5
done
echo "menu: $colours colours, $distance from its scene picture; left margin: $outside colours"
menu_drawn || fail "the menu is not drawn, or not over its scene picture"
[ "$outside" -eq 1 ] || fail "the menu is not centred"

step "leaving through the exit option"
# The exit option's centre: (9550 + 270, 4400 + 270) twips inside the menu.
# The menu ignores clicks while its intro animation runs, so click until the program ends.
for _ in $(seq 20); do
  DISPLAY=$display xdotool mousemove $((112 + 9820 / 15)) $((84 + 4670 / 15)) sleep 0.2 click 1
  for _ in $(seq 20); do
    kill -0 "$zorvik" 2>/dev/null || break 2
    sleep 0.1
  done
done
kill -0 "$zorvik" 2>/dev/null && fail "the program did not end on its exit option"
rc=0
wait "$zorvik" || rc=$?
[ "$rc" = 0 ] || { cat "$tmp/zorvik.log"; fail "the program ended with $rc"; }

peak=$(sox -t raw -r 22050 -e signed -b 16 -c 1 "$tmp/capture.raw" -n stat 2>&1 |
  awk '/^Maximum amplitude/ { print $3 }')
sounding=$(sox -t raw -r 22050 -e signed -b 16 -c 1 "$tmp/capture.raw" -n stat 2>&1 |
  awk '/^RMS +amplitude/ { print $3 }')
echo "sound captured: peak $peak, RMS $sounding"
awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' || fail "no sound was played (peak $peak)"

step "removing the package"
"${dpkg[@]}" -r zorvik >/dev/null
left=$(find "$root" -path "$root/var" -prune -o \( -type f -o -type l \) -print | head)
[ -z "$left" ] || fail "files left after removal: $left"

step "installing without a package"
# A user's own install: the same tree under another prefix, the programs stripped.
"$cmake" --install "$build" --prefix "$tmp/local" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install"; }
for program in zorvik zorvik-media; do
  ! readelf -S "$tmp/local/lib/zorvik/$program" | grep -q "\.symtab\|\.debug_" ||
    fail "cmake --install left $program unstripped"
done
[ "$(readlink -f "$tmp/local/lib/zorvik/Data")" = "$(readlink -f "$tmp/local/share/zorvik/Data")" ] ||
  fail "the installed program folder does not link to the library"
[ "$("$tmp/local/bin/zorvik" --help | tail -1)" = \
  "Media library (Data, Images, Waves): $(readlink -f "$tmp/local/share/zorvik")" ] ||
  fail "--help of the installed tree"

[ -z "$pinned" ] || fail "$pinned"
echo "PASS"
