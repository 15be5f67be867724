#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test with ctest.
# Without a display, the tests run under a private Xvfb that is stopped at the end.
# SANITIZE=1 builds into build-sanitize/ with AddressSanitizer and UBSan instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
"$root/scripts/fetch-test-data.sh"

if [ "${SANITIZE:-0}" = "1" ]; then
  export BUILD_DIR="${BUILD_DIR:-$root/build-sanitize}"
  "$root/scripts/build.sh" -DSLICER_SANITIZE=ON -DSLICER_BUILD_BENCH=OFF
else
  export BUILD_DIR="${BUILD_DIR:-$root/build}"
  "$root/scripts/build.sh"
fi

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  sleep 1
fi
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 600
