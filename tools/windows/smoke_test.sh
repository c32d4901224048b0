#!/usr/bin/env bash
# Checks the Windows program: its resources and imports (check_exe.py), then runs it under
# Wine on a virtual X server: the "Mogu Vorlith" window appears with a 600 x 600 client area,
# shows the game a few seconds later (a screenshot with many colours, not a blank window),
# and a close request ends the process with status 0.
# Usage: tools/windows/smoke_test.sh [program.exe]   (default build/windows/mogu-vorlith.exe)
# Needs wine, xvfb, xdotool, x11-utils, imagemagick, python3. Leaves the screenshot in
# build/windows/smoke.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=$(realpath "${1:-$root/build/windows/mogu-vorlith.exe}")

if [[ -z "${INSIDE_XVFB:-}" ]]; then
    INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$exe"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
python=python3
[[ -x /usr/bin/python3 ]] && python=/usr/bin/python3

"$python" "$root/tools/windows/check_exe.py" "$exe" || fail "executable metadata"

# A fresh Wine installation, quiet, with no Mono or Gecko prompts.
export WINEPREFIX
WINEPREFIX=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
wineserver -w

wine "$exe" &
pid=$!
# A window that goes away while xdotool walks the tree (Wine makes and drops windows while it
# starts) ends the search with BadWindow: search again until the window is there, for 60 s.
window=
for _ in $(seq 120); do
    window=$(xdotool search --name '^Mogu Vorlith$' 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] && break
    sleep 0.5
done
[[ -n "$window" ]] || fail "no window titled 'Mogu Vorlith' appeared"
info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
[[ "$width" == 600 && "$height" == 600 ]] || fail "client area is ${width}x${height}"

# Splash, then the menu.
sleep 6
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
shot=$(dirname "$exe")/smoke.png
import -window "$window" "$shot"
colours=$(convert "$shot" -format %k info:)
echo "screenshot $shot: ${colours} colours"
((colours >= 16)) || fail "the window shows only $colours colours"

"$python" "$root/tests/shell/send_close_request.py" "$window"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after the close request"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "exit status $status after closing"
echo "windows smoke test ok"
