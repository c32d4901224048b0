#!/usr/bin/env bash
# Under a real window manager (openbox): minimised, the program stops drawing; restored, it
# shows the whole menu again and plays on (see e2e_minimise.py).
# Usage: wm_minimise_test.sh <program> <source dir>
# Labels: nosanitize serial
# (it measures the whole process's CPU; its limits are for a release build)
set -uo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_need openbox "tools/deps.sh --test installs it"
e2e_in_xvfb "$@"
config=$(mktemp -d)
cleanup() {
    [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$config"
}
trap cleanup EXIT
e2e_start_openbox "$config"
"$E2E_PYTHON" "$2/tests/shell/e2e_minimise.py" "$1" "${MOGU_E2E_SHOTS:-$PWD/wm_minimise}"
