#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=OFF
cmake --build build/release -j"$(nproc)" --target mogu-vorlith
exec ./build/release/mogu-vorlith
