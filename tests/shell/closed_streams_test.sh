#!/usr/bin/env bash
# The real program started with its standard streams closed still shows the menu and ends
# at a close request (see e2e_closed_streams.py).
# Usage: closed_streams_test.sh <program> <source dir>
# Labels: nosanitize
# (its time limits are for a release build)
set -euo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_in_xvfb "$@"
exec "$E2E_PYTHON" "$2/tests/shell/e2e_closed_streams.py" "$1" \
    "${MOGU_E2E_SHOTS:-$PWD/closed_streams}"
