#!/usr/bin/env bash
# Without a display the program cannot open its window: it must say so on stderr and exit
# with a non-zero status instead of crashing.
# Usage: no_display_test.sh <program> <source dir>
set -uo pipefail
program=$1

err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    timeout 20 "$program" 2>&1 >/dev/null)
status=$?
echo "stderr: $err"
if [[ $status -eq 0 || $status -ge 124 ]]; then
    echo "FAIL: exit status $status" >&2
    exit 1
fi
grep -q "^error while running application: " <<<"$err" || { echo "FAIL: no fatal message" >&2; exit 1; }
