#!/usr/bin/env bash
# Builds Release with the benchmarks and prints every figure of bench/README.md.
# Usage: bench/run.sh [alternated runs, default 9]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-9}"
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_BENCH=ON -DMOGU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== engine frames, collision and asset loading (headless, main thread)"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/bench/mogu_bench"

echo "== start-up under Xvfb: first loaded frame on screen against the bare window's 10th"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/bench/mogu_startup_bench" "$build/bench/mogu_startup_game" \
    "$build/bench/mogu_baseline_window" "$runs"

echo "== whole-process CPU and peak memory under Xvfb, game and bare window alternately"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
    bench/frame_cost.sh "$build" "$runs"
# llvmpipe runs a rasterising thread per processor and wakes them all every frame, so the
# cores a frame costs depend on the machine's count: the same again as on 2 processors (the
# processes held to two of them, llvmpipe told to use two threads), where the goals were set.
if (($(nproc) > 2)); then
    echo "== the same on 2 processors"
    LP_NUM_THREADS=2 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy taskset -c 0,1 \
        xvfb-run -a -s "-screen 0 1024x768x24" bench/frame_cost.sh "$build" "$runs"
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== executable size"
strip -o "$build/mogu-vorlith.stripped" "$build/mogu-vorlith"
stat -c '%n %s bytes' "$build/mogu-vorlith" "$build/mogu-vorlith.stripped"
