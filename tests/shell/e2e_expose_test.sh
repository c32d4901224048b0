#!/usr/bin/env bash
# Covers the real program's window with another one and uncovers it: the whole menu must show
# again (see e2e_expose.py). Needs xmessage (x11-utils).
# Usage: e2e_expose_test.sh <program> <source dir>
# Labels: nosanitize
# (its time limits are for a release build)
set -euo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_need xmessage x11-utils
e2e_in_xvfb "$@"
exec "$E2E_PYTHON" "$2/tests/shell/e2e_expose.py" "$1" "${MOGU_E2E_SHOTS:-$PWD/e2e_expose}"
