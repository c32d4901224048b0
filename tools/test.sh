#!/usr/bin/env bash
# Installs what the suite needs, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh --test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=ON \
    -DMOGU_BUILD_BENCH=ON # benchmarks only build here, so they never rot; bench/run.sh runs them
cmake --build build/test -j"$(nproc)"
ctest --test-dir build/test --output-on-failure -j"$(nproc)" --timeout 300

# Fuzzing: each libFuzzer target for a short run from its seed corpus.
./tools/fuzz.sh 20
