#!/usr/bin/env bash
# Plays the built program in a real X window on a virtual X server: window title, size and
# icon, the first frames, the menu, the battle HUD, casting charms by dragging them with the
# left and the right mouse button, and closing the window (see e2e_play.py).
# Screenshots go to $MOGU_E2E_SHOTS (default: e2e_shots in the working directory); after a
# failure they show what the window looked like.
# Usage: e2e_test.sh <program> <source dir>
# Labels: nosanitize serial
# (its time limits are for a release build; the sanitizer build is several times slower. It
# runs alone, as the other tests that time the real window do)
set -euo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_in_xvfb "$@"
exec "$E2E_PYTHON" "$2/tests/shell/e2e_play.py" "$1" "${MOGU_E2E_SHOTS:-$PWD/e2e_shots}"
