#!/usr/bin/env bash
# The real program's window given other sizes from outside, larger and smaller, on a virtual
# X server without a window manager: it keeps running and shows the menu again at its own size
# (see e2e_resized.py).
# Usage: window_resized_test.sh <program> <source dir>
# Labels: nosanitize
# (its time limits are for a release build)
set -euo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_in_xvfb "$@"
exec "$E2E_PYTHON" "$2/tests/shell/e2e_resized.py" "$1" "${MOGU_E2E_SHOTS:-$PWD/window_resized}"
