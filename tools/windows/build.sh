#!/usr/bin/env bash
# Makes the Windows program build/windows/mogu-vorlith.exe: installs the cross compiler,
# cross-builds the libraries once (build/windows-deps), then builds the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$root/build/windows-deps/prefix
out=$root/build/windows

"$root/tools/deps.sh" --windows

[[ -f $prefix/.complete ]] || "$root/tools/windows/build_deps.sh" "$prefix"
# nlohmann-json is headers only: Debian's copy serves the cross build as it is. Copied on
# every run, so a prefix built before the engine needed it gets it too.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DMOGU_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=OFF >/dev/null
cmake --build "$out" --target mogu-vorlith -j"$(nproc)"
echo "built $out/mogu-vorlith.exe"
