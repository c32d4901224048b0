#!/usr/bin/env bash
# Installs what the suite needs, builds everything and runs the whole test suite, the
# browser build included.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh --test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=ON \
    -DMOGU_BUILD_BENCH=ON # benchmarks only build here, so they never rot; bench/run.sh runs them
cmake --build build/test -j"$(nproc)"
# "stress" tests load every core on purpose and are run on their own (README).
ctest --test-dir build/test --output-on-failure -j"$(nproc)" --timeout 300 -LE stress

# ---- Sanitizers: the suite again under AddressSanitizer and UndefinedBehaviorSanitizer ----
# Any report fails its test (see MOGU_SANITIZE in CMakeLists.txt). Tests labelled
# "nosanitize" are skipped; the soak plays 3 virtual minutes instead of an hour.
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DMOGU_SANITIZE=ON -DMOGU_BUILD_TESTS=ON
cmake --build build/asan -j"$(nproc)"
MOGU_SOAK_MINUTES=3 ctest --test-dir build/asan --output-on-failure -j"$(nproc)" --timeout 600 \
    -LE nosanitize

# ---- ThreadSanitizer: the same tests, watching the loader, sound and driver threads ----
# The first race fails its test; Mesa's own fence handling is suppressed (sanitizer_defaults).
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOGU_TSAN=ON -DMOGU_BUILD_TESTS=ON
cmake --build build/tsan -j"$(nproc)"
MOGU_SOAK_MINUTES=3 ctest --test-dir build/tsan --output-on-failure -j"$(nproc)" --timeout 600 \
    -LE nosanitize

# Fuzzing: each libFuzzer target for a short run from its seed corpus.
./tools/fuzz.sh 30

# The browser build, played in headless Chromium (its libraries are built once and cached).
./tools/web/test.sh
