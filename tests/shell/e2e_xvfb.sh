# Sourced by the end-to-end tests: re-runs the calling script on its own virtual X server
# (24-bit colour, as the pixel checks expect) and picks the system Python, which has the
# image modules the checks use. The server picks a free display itself (-displayfd), so
# tests running side by side never race for one.
export PYTHONDONTWRITEBYTECODE=1  # keep the source tree clean
E2E_PYTHON=python3
[[ -x /usr/bin/python3 ]] && E2E_PYTHON=/usr/bin/python3

# Starts a virtual X server with the given extra arguments, keeping its files in $1; sets
# `xvfb` (its pid) and `display` (its number), or fails the test.
e2e_start_xvfb() {
    local dir=$1
    shift
    rm -f "$dir/display"
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$dir/display" 2>"$dir/log" &
    xvfb=$!
    for _ in $(seq 400); do
        [[ -s "$dir/display" ]] && break
        sleep 0.05
    done
    display=$(head -n 1 "$dir/display")
    if [[ -z "$display" ]]; then
        echo "FAIL: Xvfb did not start: $(cat "$dir/log")" >&2
        kill "$xvfb" 2>/dev/null
        exit 1
    fi
}

# Skips the test (status 77) when the command $1 is missing; $2 says where it comes from.
e2e_need() {
    command -v "$1" >/dev/null && return 0
    echo "SKIP: $1 is not installed ($2)"
    exit 77
}

e2e_in_xvfb() {
    [[ -n "${E2E_INSIDE_XVFB:-}" ]] && return
    local dir xvfb display status=0
    dir=$(mktemp -d)
    e2e_start_xvfb "$dir" -screen 0 1024x768x24
    DISPLAY=":$display" E2E_INSIDE_XVFB=1 bash "$0" "$@" || status=$?
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$dir"
    exit "$status"
}

# A time limit of $1 ms, stretched on a machine already busier than one job per core (other
# jobs running beside the test): the limit is for the program, not for the machine.
e2e_limit_ms() {
    awk -v base="$1" -v cores="$(nproc)" \
        '{f = $1 / cores; if (f < 1) f = 1; printf "%d", base * f}' /proc/loadavg
}

# Waits up to $2 ms for process $1 to end; fails if it is still running then.
e2e_wait_for_exit() {
    local started
    started=$(date +%s%N)
    while (($(date +%s%N) - started < $2 * 1000000)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.02
    done
    return 1
}

# Prints the id of the game's window once it exists (mapped or not), waiting up to 30 s while
# process $1 runs; fails, printing the program's log $2, if none appears.
e2e_find_window() {
    local window
    for _ in $(seq 300); do
        window=$(xdotool search --name '^Mogu Vorlith$' 2>/dev/null | head -n 1)
        [[ -n "$window" ]] && { echo "$window"; return 0; }
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: no window; the program said:" >&2
    cat "$2" >&2
    return 1
}

# Starts openbox with its stock settings (none of the user's), keeping its files in $1, and
# waits until it manages the screen; sets `wm` (its pid), or fails the test. A desktop has its
# window manager up before programs start: openbox drops a map request that reaches it while
# it is still taking over the screen, and SDL then waits for the window to be mapped for ever.
e2e_start_openbox() {
    local dir=$1
    XDG_CONFIG_HOME=$dir HOME=$dir openbox --sm-disable --startup "touch $dir/ready" \
        >"$dir/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 1000); do
        [[ -e "$dir/ready" ]] && return 0
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.01
    done
    echo "FAIL: openbox did not start" >&2
    cat "$dir/openbox.log" >&2
    exit 1
}
