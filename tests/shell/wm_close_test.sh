#!/usr/bin/env bash
# Under a real window manager (openbox, with its stock settings), the title bar's close button
# and Alt+F4 with the pointer inside the window each end the program within 3 s with status 0.
# Usage: wm_close_test.sh <program> <source dir>
# Labels: nosanitize serial
# (it tests the shell's X11 event handling; its time limits are for a release build)
set -uo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_need openbox "tools/deps.sh --test installs it"
e2e_in_xvfb "$@"
program=$1

limit_ms=$(e2e_limit_ms 3000)
config=$(mktemp -d)
cleanup() {
    [[ -n "${game:-}" ]] && kill "$game" 2>/dev/null
    [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$config"
}
trap cleanup EXIT
e2e_start_openbox "$config"

# The value of the window's _NET_FRAME_EXTENTS as "left right top bottom", once the window
# manager has framed it.
extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,
}

for how in close-button alt-f4; do
    SDL_AUDIODRIVER=dummy "$program" 2>"$config/game.log" &
    game=$!
    window= frame=
    for _ in $(seq 200); do
        window=$(xdotool search --name '^Mogu Vorlith$' 2>/dev/null | head -n 1)
        [[ -n "$window" ]] && frame=$(extents "$window")
        [[ -n "$frame" ]] && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.05
    done
    if [[ -z "$frame" ]]; then
        echo "FAIL ($how): no framed window (window: ${window:-none})" >&2
        kill -0 "$game" 2>/dev/null || echo "the program has ended:" >&2
        cat "$config/game.log" "$config/openbox.log" >&2
        exit 1
    fi
    read -r _ _ top _ <<<"$frame"
    sleep 1 # the loading bar or the splash is up
    eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "x=" $4}
        /Absolute upper-left Y/ {print "y=" $4} /Width/ {print "w=" $2}')"
    case $how in
    close-button)
        # The title bar's rightmost button: half the bar's height in from the client's right
        # edge, in the middle of the bar.
        xdotool mousemove $((x + w - top / 2)) $((y - top / 2)) click 1
        ;;
    alt-f4)
        xdotool mousemove --window "$window" 300 300
        xdotool key --clearmodifiers alt+F4
        ;;
    esac
    started=$(date +%s%N)
    if ! e2e_wait_for_exit "$game" "$limit_ms"; then
        echo "FAIL ($how): still running $limit_ms ms later" >&2
        exit 1
    fi
    wait "$game"
    status=$?
    game=
    [[ $status -eq 0 ]] || { echo "FAIL ($how): exit status $status" >&2; cat "$config/game.log" >&2; exit 1; }
    echo "$how: closed after $((($(date +%s%N) - started) / 1000000)) ms"
done
echo "OK"
