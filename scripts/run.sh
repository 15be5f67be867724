#!/usr/bin/env bash
# Installs the dependencies, builds everything and starts the program
# (under a private Xvfb when no display is present).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:77
  sleep 1
fi
# The program finds its resources beside itself and keeps the user's database in the user's
# data folder. It starts from the build folder, so a first start takes over the Core.db that
# earlier versions used there as the user's database (the build writes its seeds into seed/).
build="${BUILD_DIR:-$root/build}"
cd "$build"
"$build/quintrel3d" "$@"
