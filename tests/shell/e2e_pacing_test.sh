#!/usr/bin/env bash
# Frame pacing of the real program in a window on a virtual X server: frames per second
# and CPU use while the menu runs (see e2e_pacing.py). Frames are counted by a small library
# preloaded into the unchanged program (tools/pacing/swap_counter.cpp), built here.
# Not under the sanitizers: the preloaded library would come before their runtime, and
# timings taken under them mean nothing.
# Labels: nosanitize serial
# Usage: e2e_pacing_test.sh <program> <source dir> [seconds]
set -euo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_in_xvfb "$@"
out=${MOGU_E2E_SHOTS:-$PWD/e2e_pacing}
mkdir -p "$out"
c++ -std=c++20 -O2 -shared -fPIC -o "$out/swap_counter.so" "$2/tools/pacing/swap_counter.cpp" -ldl
exec "$E2E_PYTHON" "$2/tests/shell/e2e_pacing.py" "$1" "$out/swap_counter.so" "$out" "${3:-5}"
