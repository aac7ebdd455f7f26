#!/bin/bash
# Starts the accessibility bus and the program with its accessibility always
# on, then reads it over the bus. Arguments: the program, the reader script.
set -u
program=$1
reader=$2
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
sleep 1
cd "$(dirname "$program")"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" \
  >/dev/null 2>&1 &
app=$!
# Debian's own Python, which has the bindings.
/usr/bin/python3 "$reader"
rc=$?
kill "$app" "$bus" 2>/dev/null
wait "$app" 2>/dev/null
exit $rc
