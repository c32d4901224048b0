#!/usr/bin/env bash
# Redraws docs/battle.png: the battle's first frames as the game-flow test draws them on the
# headless platform. The test runs on a fixed seed, so the same build draws the same picture.
# Usage: tools/battle_screenshot.sh [build dir]   (default: build/test, made by tools/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
[[ -f "$build/CMakeCache.txt" ]] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=ON
cmake --build "$build" -j2 --target mogu_tests
rm -f "$build/battle.png"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/tests/mogu_tests" \
    --gtest_filter=GameFlow.BootsThroughSplashAndMenuIntoBattle
[[ -f "$build/battle.png" ]] || { echo "the test saved no battle.png" >&2; exit 1; }
cp "$build/battle.png" docs/battle.png
echo "docs/battle.png redrawn from $build"
