#!/usr/bin/env bash
# SIGTERM and SIGINT end the program within 2 s with status 0: in the menu, and while it waits
# for a window manager that never maps its window (one that lost the map request while
# starting up does that; SDL then waits inside window creation for ever). A SIGINT the
# program was started with ignored stays ignored.
# Usage: stop_signal_test.sh <program> <source dir>
# Labels: nosanitize serial
# (it tests the native shell; its time limits are for a release build)
set -uo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_in_xvfb "$@"
program=$1
source_dir=$2

limit_ms=$(e2e_limit_ms 2000)
dir=$(mktemp -d)
cleanup() {
    [[ -n "${game:-}" ]] && kill -KILL "$game" 2>/dev/null
    [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

for case in menu:TERM menu:INT unmapped:TERM unmapped:INT; do
    state=${case%%:*} signal=${case##*:}
    if [[ $state == unmapped ]]; then
        "$E2E_PYTHON" "$source_dir/tests/shell/hold_map_requests.py" >"$dir/wm.out" 2>&1 &
        wm=$!
        for _ in $(seq 200); do
            grep -q ready "$dir/wm.out" && break
            sleep 0.02
        done
        grep -q ready "$dir/wm.out" || { echo "FAIL: $(cat "$dir/wm.out")" >&2; exit 1; }
    fi
    # With job control on, a background job keeps SIGINT as a terminal's foreground
    # program has it (otherwise the shell starts it with SIGINT ignored).
    set -m
    SDL_AUDIODRIVER=dummy "$program" 2>"$dir/game.log" &
    game=$!
    set +m
    window=$(e2e_find_window "$game" "$dir/game.log") || exit 1
    if [[ $state == menu ]]; then
        sleep 4 # past the loading bar and the splash
    else
        sleep 1
        if ! xwininfo -id "$window" | grep -q IsUnMapped; then
            echo "FAIL ($case): the window was mapped after all" >&2
            exit 1
        fi
    fi
    kill -0 "$game" 2>/dev/null || { echo "FAIL ($case): ended before the signal" >&2; exit 1; }
    kill -"$signal" "$game"
    if ! e2e_wait_for_exit "$game" "$limit_ms"; then
        echo "FAIL ($case): still running $limit_ms ms after SIG$signal; the program said:" >&2
        cat "$dir/game.log" >&2
        exit 1
    fi
    wait "$game"
    status=$?
    game=
    [[ $status -eq 0 ]] || { echo "FAIL ($case): exit status $status" >&2; exit 1; }
    if [[ -n "${wm:-}" ]]; then
        kill "$wm"
        wait "$wm" 2>/dev/null
        wm=
    fi
    echo "$case: ended with status 0"
done
# Started with SIGINT ignored (a background job of a script, nohup), the program keeps it so.
SDL_AUDIODRIVER=dummy "$program" 2>"$dir/game.log" &
game=$!
case=ignored:INT
e2e_find_window "$game" "$dir/game.log" >/dev/null || exit 1
kill -INT "$game"
sleep 1
kill -0 "$game" 2>/dev/null || { echo "FAIL ($case): an ignored SIGINT ended it" >&2; exit 1; }
kill -TERM "$game"
e2e_wait_for_exit "$game" "$limit_ms" || { echo "FAIL ($case): SIGTERM did not end it" >&2; exit 1; }
wait "$game"
status=$?
game=
[[ $status -eq 0 ]] || { echo "FAIL ($case): exit status $status" >&2; exit 1; }
echo "$case: kept running, then SIGTERM ended it with status 0"
echo OK
