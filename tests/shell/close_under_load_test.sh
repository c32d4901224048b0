#!/usr/bin/env bash
# On a machine with every core busy, a window manager's close request sent while the pointer
# is over the window ends the program within 2 s with status 0: five fresh starts in a row.
# Usage: close_under_load_test.sh <program> <source dir>
# Labels: nosanitize serial stress
# (it tests the shell's X11 event handling; its time limits are for a release build)
set -uo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_in_xvfb "$@"
program=$1
source_dir=$2

limit_ms=$(e2e_limit_ms 2000)
busy=()
cleanup() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
    [[ -n "${game:-}" ]] && kill "$game" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    busy+=($!)
done

for run in 1 2 3 4 5; do
    log=$(mktemp)
    SDL_AUDIODRIVER=dummy "$program" 2>"$log" &
    game=$!
    window=$(e2e_find_window "$game" "$log") || exit 1
    sleep 1.5 # the loading bar or the splash is up
    for step in $(seq 10); do
        xdotool mousemove --window "$window" $((250 + step * 5)) $((280 + step * 3))
    done
    "$E2E_PYTHON" "$source_dir/tests/shell/send_close_request.py" "$window" || exit 1
    started=$(date +%s%N)
    if ! e2e_wait_for_exit "$game" "$limit_ms"; then
        echo "FAIL (run $run): still running $limit_ms ms after the close request" >&2
        exit 1
    fi
    wait "$game"
    status=$?
    game=
    [[ $status -eq 0 ]] || { echo "FAIL (run $run): exit status $status" >&2; exit 1; }
    echo "run $run: closed after $((($(date +%s%N) - started) / 1000000)) ms"
done
echo "OK"
