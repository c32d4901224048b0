#!/usr/bin/env bash
# Builds one of the examples and opens it in a window: ./tools/example.sh arena
set -euo pipefail
cd "$(dirname "$0")/.."
# Each example is a folder; the shared entry and the build file beside them are not.
names=$(cd examples && ls -d */ | tr -d / | tr '\n' ' ')
if [ $# -ne 1 ] || [ ! -d "examples/$1" ]; then
    echo "usage: $0 <example>   (one of: $names)" >&2
    exit 2
fi
./tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=OFF
cmake --build build/release -j"$(nproc)" --target "mogu-example-$1"
exec "./build/release/examples/mogu-example-$1"
