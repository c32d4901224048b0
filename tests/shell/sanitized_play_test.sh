#!/usr/bin/env bash
# The real program, built with a sanitizer, plays into the battle on a virtual X server and
# closes with status 0 (see e2e_sanitized.py): its loader, sound and driver threads run as a
# player's do, where a report stops it. Skipped in a build without a sanitizer, where the
# end-to-end test plays the same path with its checks.
# Usage: sanitized_play_test.sh <program> <source dir>
# Labels: serial
# (it runs alone: an instrumented program beside a full suite would only wait for cores)
set -uo pipefail
if ! ldd "$1" | grep -Eq 'lib(a|t)san\.so'; then
    echo "SKIP: $1 is built without a sanitizer"
    exit 77
fi
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_in_xvfb "$@"
exec "$E2E_PYTHON" "$2/tests/shell/e2e_sanitized.py" "$1" "${MOGU_E2E_SHOTS:-$PWD/sanitized_play}"
