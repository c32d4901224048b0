#!/usr/bin/env bash
# Makes the browser build in build/web: index.html, index.js and index.wasm, which any static
# file server serves. Installs emscripten, builds the libraries once from Debian's sources
# (build/web-deps), then the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# The libraries are built once per version of the scripts that build them, kept outside the
# tree so a fresh clone (CI) finds them; MOGU_WEB_DEPS names another place.
key=$(cat "$root/tools/web/build_deps.sh" "$root/tools/debian_source.sh" | sha256sum | cut -c1-12)
prefix=${MOGU_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/mogu-vorlith/web-deps-$key}
work=$root/build/web-build
out=$root/build/web
# Debian's emscripten runs its JavaScript parts on whatever node is first on PATH.
export NODE_PATH=/usr/share/nodejs

"$root/tools/deps.sh" --web

[[ -f $prefix/.complete ]] || "$root/tools/web/build_deps.sh" "$prefix"
# nlohmann-json is headers only: Debian's copy serves the browser build as it is.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

cmake -S "$root" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/emscripten.cmake" \
    -DMOGU_WEB_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=OFF >/dev/null
cmake --build "$work" --target mogu-vorlith -j"$(nproc)"
mkdir -p "$out"
cp "$work"/index.html "$work"/index.js "$work"/index.wasm "$out/"
echo "built $out (serve it, e.g.: python3 -m http.server -d $out)"
