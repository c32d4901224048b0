#!/usr/bin/env bash
# Starts the real program on a virtual X server and checks its window: title, 600 x 600 client
# area that cannot be resized, the 32 x 32 icon, and that a close request (the WM_DELETE_WINDOW
# message a window manager's close button sends) ends the process at once with status 0.
# Usage: window_test.sh <program> <source dir>
set -euo pipefail
program=$1
source_dir=$2

if [[ -z "${INSIDE_XVFB:-}" ]]; then
    INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
python=python3
[[ -x /usr/bin/python3 ]] && python=/usr/bin/python3

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --name '^Mogu Vorlith$' | head -n 1) ||
    fail "no window titled 'Mogu Vorlith' appeared"
[[ "$(xdotool getwindowname "$window")" == "Mogu Vorlith" ]] || fail "wrong title"

info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
[[ "$width" == 600 && "$height" == 600 ]] || fail "client area is ${width}x${height}"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: 600 by 600" <<<"$hints" || fail "window can shrink: $hints"
grep -q "maximum size: 600 by 600" <<<"$hints" || fail "window can grow: $hints"
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "no 32 x 32 window icon"

# Still running after its first frames.
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"

"$python" "$source_dir/tests/shell/send_close_request.py" "$window"
for _ in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "still running a second after the close request"
status=0
wait "$pid" || status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "exit status $status after closing"
echo "window ok, closed with status 0"
