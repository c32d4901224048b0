#!/usr/bin/env bash
# Builds Release with the benchmarks and prints every figure of bench/README.md.
# Usage: bench/run.sh [start-up runs, default 15]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-15}"
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_BENCH=ON -DMOGU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null

echo "== engine frames and asset loading (headless)"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/bench/mogu_bench"

echo "== start-up under Xvfb"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/bench/mogu_startup_bench" "$build/bench/mogu_startup_game" \
    "$build/bench/mogu_baseline_window" "$runs"

echo "== peak resident memory of the real program in the battle (Xvfb, after Enter)"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/bench/mogu_startup_game" --battle | grep -v '^frame\|^load'

echo "== executable size"
strip -o "$build/mogu-vorlith.stripped" "$build/mogu-vorlith"
stat -c '%n %s bytes' "$build/mogu-vorlith" "$build/mogu-vorlith.stripped"
