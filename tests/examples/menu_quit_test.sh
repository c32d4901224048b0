#!/usr/bin/env bash
# The menu example's Quit item ends the program: clicked, the window closes with status 0
# shortly after.
# Usage: menu_quit_test.sh <program> <source dir>
# (the example is built beside the program, under examples/)
set -uo pipefail
source "$(dirname "$0")/../shell/e2e_xvfb.sh"
e2e_need xdotool "tools/deps.sh --test installs it"
e2e_in_xvfb "$@"
menu=$(dirname "$1")/examples/mogu-example-menu
if [[ ! -x "$menu" ]]; then
    echo "SKIP: $menu is not built"
    exit 77
fi
log=$(mktemp)
cleanup() {
    [[ -n "${game:-}" ]] && kill "$game" 2>/dev/null
    wait 2>/dev/null
    rm -f "$log"
}
trap cleanup EXIT

SDL_AUDIODRIVER=dummy "$menu" 2>"$log" &
game=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --name '^Menu$' 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "FAIL: no window" >&2; cat "$log" >&2; exit 1; }
sleep 2 # the first frames are drawn
# A click on Quit, the lowest button.
xdotool mousemove --window "$window" 300 412
sleep 0.5
xdotool click 1
if ! e2e_wait_for_exit "$game" "$(e2e_limit_ms 5000)"; then
    echo "FAIL: still running after Quit" >&2
    exit 1
fi
wait "$game"
status=$?
game=
[[ $status -eq 0 ]] || { echo "FAIL: exit status $status" >&2; cat "$log" >&2; exit 1; }
echo "OK"
