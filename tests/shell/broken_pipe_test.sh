#!/usr/bin/env bash
# A line written to a stderr pipe nobody reads any more (`mogu-vorlith 2>&1 | head -1` once
# head has its line) must not end the program by SIGPIPE. The line here is the fatal message
# of a start without a display: the program must still end by itself, with its own status 1.
# Usage: broken_pipe_test.sh <program> <source dir>
set -uo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The reader has gone before the program writes: `true` reads nothing and ends at once.
mkfifo "$dir/pipe"
true <"$dir/pipe" &
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    timeout -k 2 20 "$program" 2>"$dir/pipe" >/dev/null
status=$?
wait
echo "exit status $status"
if [[ $status -ne 1 ]]; then
    echo "FAIL: expected the program's own status 1 (141: killed by SIGPIPE)" >&2
    exit 1
fi
echo "OK"
