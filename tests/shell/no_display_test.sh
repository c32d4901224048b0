#!/usr/bin/env bash
# Started the usual way (no video driver chosen) where no display can be reached, the
# program must say so on stderr with its fatal message and exit with a non-zero status,
# instead of running on unseen. Three ways to have no display: no DISPLAY at all, a DISPLAY
# naming a server that does not exist, and a server that refuses the connection (it wants an
# authorisation cookie the client does not have). Then a display where no OpenGL driver can be
# had: a server without GLX, a GL driver that cannot be loaded (Xlib's own error handler would
# end the program with its report), and EGL whose vendor library is missing.
# Usage: no_display_test.sh <program> <source dir>
# Labels: nosanitize
# (what it tests is the shell's handling of the X connection; the sanitizer build is slow to start)
set -uo pipefail
source "$(dirname "$0")/e2e_xvfb.sh" # for e2e_start_xvfb; the program runs without a display
program=$1
dir=$(mktemp -d)
xvfb=
cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
failures=0

# Runs the program with the given environment changes on top of a clean one (no video
# driver, no Wayland), bounded in time so that a program that never ends fails the test.
# With `says=TEXT` first, the message must also contain TEXT.
expect_fatal() {
    local what=$1 says= err status
    shift
    if [[ $1 == says=* ]]; then
        says=${1#says=}
        shift
    fi
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XAUTHORITY \
        SDL_AUDIODRIVER=dummy "$@" timeout -k 2 10 "$program" 2>&1 >/dev/null)
    status=$?
    echo "$what: status $status, stderr: $err"
    if [[ $status -eq 0 || $status -ge 124 ]]; then
        echo "FAIL ($what): exit status $status (124 and up: still running when stopped)" >&2
        failures=$((failures + 1))
    elif ! grep -q "^error while running application: ." <<<"$err"; then
        echo "FAIL ($what): no fatal message" >&2
        failures=$((failures + 1))
    elif [[ -n $says ]] && ! grep -qF "$says" <<<"$err"; then
        echo "FAIL ($what): the message does not say \"$says\"" >&2
        failures=$((failures + 1))
    fi
}

expect_fatal "DISPLAY unset" says="no display answered (DISPLAY is not set;" \
    XDG_RUNTIME_DIR="$dir"

unused=77
while [[ -e /tmp/.X11-unix/X$unused ]]; do unused=$((unused + 1)); done
expect_fatal "DISPLAY=:$unused, no such server" says="no display answered at DISPLAY \":$unused\"" \
    DISPLAY=":$unused" XDG_RUNTIME_DIR="$dir"

# A server that accepts only clients holding its cookie (the server reads every entry of its
# authority file, whatever display it names).
touch "$dir/cookie"
xauth -q -f "$dir/cookie" add :0 . "$(mcookie)"
e2e_start_xvfb "$dir" -auth "$dir/cookie"
expect_fatal "server refuses the connection" DISPLAY=":$display" XAUTHORITY="$dir/none" \
    XDG_RUNTIME_DIR="$dir"
kill "$xvfb" && wait "$xvfb" 2>/dev/null
xvfb=

# Servers that accept the program but give it no OpenGL.
e2e_start_xvfb "$dir" -extension GLX
expect_fatal "server without GLX" DISPLAY=":$display" XDG_RUNTIME_DIR="$dir"
kill "$xvfb" && wait "$xvfb" 2>/dev/null
e2e_start_xvfb "$dir"
expect_fatal "no GL driver to load" DISPLAY=":$display" XDG_RUNTIME_DIR="$dir" \
    LIBGL_DRIVERS_PATH="$dir/none"
expect_fatal "no EGL vendor library" DISPLAY=":$display" XDG_RUNTIME_DIR="$dir" \
    SDL_VIDEO_X11_FORCE_EGL=1 __EGL_VENDOR_LIBRARY_FILENAMES="$dir/none.json"

[[ $failures -eq 0 ]] || exit 1
echo "OK"
