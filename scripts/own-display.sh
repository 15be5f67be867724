#!/usr/bin/env bash
# Runs a command on an X server of its own (ctest starts each GUI test shard through this):
# on one shared display another program's window can cover a window that a test reads from
# the screen, or take the focus from the one it types into. Without Xvfb the command runs
# on the current display.
set -u
command -v Xvfb >/dev/null 2>&1 || exec "$@"
display_file=$(mktemp)
# -noreset: the server would reset whenever its last client leaves, failing a program that
# connects during the reset
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
stop() { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"; }
trap 'stop; exit 143' TERM INT
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  sleep 0.05
done
if [ ! -s "$display_file" ]; then
  echo "own-display.sh: Xvfb did not start" >&2
  stop
  exit 1
fi
export DISPLAY=":$(head -n 1 "$display_file")"
"$@" &
command_pid=$!
trap 'kill "$command_pid" 2>/dev/null; stop; exit 143' TERM INT
wait "$command_pid"
rc=$?
stop
exit "$rc"
