#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test with ctest.
# Without a display, the tests run under a private Xvfb that is stopped at the end.
# SANITIZE=1 builds into build-sanitize/ with AddressSanitizer and UBSan instead.
# After the normal run, the end-to-end slicing test is built alone with AddressSanitizer
# and UBSan into build-sanitize/ and run with leak detection.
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

if [ "${SANITIZE:-0}" != "1" ]; then
  sanitize_dir="$root/build-sanitize"
  start=$(date +%s)
  cmake -S "$root" -B "$sanitize_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DSLICER_SANITIZE=ON -DSLICER_BUILD_BENCH=OFF >/dev/null
  cmake --build "$sanitize_dir" --target test_integration -j"$(nproc)"
  built=$(date +%s)
  (cd "$sanitize_dir/tests" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./test_integration)
  echo "Sanitizer run: build $((built - start)) s, test $(($(date +%s) - built)) s"
fi
