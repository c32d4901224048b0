#!/usr/bin/env bash
# Builds the program's libraries for the browser as static WebAssembly libraries from Debian's
# own sources: SDL2, zlib, libpng, FreeType, libmpg123 and Brotli. Sources go to
# build/web-deps/src, the results to the prefix (default build/web-deps/prefix).
# Usage: tools/web/build_deps.sh [prefix-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=$root/build/web-deps
prefix=${1:-$deps/prefix}
src=$deps/src
jobs=$(nproc)
mkdir -p "$src" "$prefix"
export NODE_PATH=/usr/share/nodejs

source "$root/tools/debian_source.sh"
ensure_deb_src

cmake_build() {
    local dir=$1; shift
    emcmake cmake -S "$dir" -B "$dir/build-web" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$dir/build-web" -j"$jobs" >/dev/null
    cmake --install "$dir/build-web" >/dev/null
}

step SDL2
dir=$(fetch libsdl2 libsdl2)
# Video (WebGL through its EGL layer), events and Web Audio; no threads, controllers or renderer.
cmake_build "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_RENDER=OFF -DSDL_VULKAN=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF

step zlib
dir=$(fetch zlib zlib)
(cd "$dir" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
    emmake make -j"$jobs" libz.a >/dev/null && emmake make install >/dev/null)

step libpng
# Unpacked by apt-get as libpng1.6-*, from the bare upstream tarball as libpng-*.
dir=$(fetch libpng1.6 "libpng*")
cmake_build "$dir" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"

step FreeType
dir=$(fetch freetype freetype)
cmake_build "$dir" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"

step mpg123
dir=$(fetch mpg123 mpg123)
# The portable floating-point decoder; only the decoding library is built and installed. This
# configure knows no wasm32 host; a 32-bit one has the same type sizes and keeps it from
# trying to run what it compiles.
(cd "$dir" && emconfigure ./configure -q --host=i686-pc-linux-gnu --prefix="$prefix" \
    --disable-shared --enable-static --with-cpu=generic_fpu --disable-modules \
    --disable-largefile >/dev/null &&
    emmake make -j"$jobs" src/libmpg123/libmpg123.la >/dev/null &&
    emmake make install-libLTLIBRARIES install-includeHEADERS install-nodist_includeHEADERS \
        install-pkgconfigDATA lib_LTLIBRARIES=src/libmpg123/libmpg123.la \
        nodist_include_HEADERS=src/libmpg123/mpg123.h pkgconfig_DATA=libmpg123.pc >/dev/null)

step Brotli
dir=$(fetch brotli brotli)
# Brotli's build for emscripten makes the static libraries but installs nothing: install them
# by hand, with the pkg-config files the program's build looks for.
emcmake cmake -S "$dir" -B "$dir/build-web" -DCMAKE_BUILD_TYPE=Release \
    -DBROTLI_DISABLE_TESTS=ON -DBROTLI_BUNDLED_MODE=OFF >/dev/null
cmake --build "$dir/build-web" -j"$jobs" \
    --target brotlicommon-static brotlidec-static brotlienc-static >/dev/null
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
cp -r "$dir/c/include/brotli" "$prefix/include/"
for lib in common dec enc; do
    cp "$dir/build-web/libbrotli$lib-static.a" "$prefix/lib/libbrotli$lib.a"
    requires=""; [[ $lib != common ]] && requires="Requires.private: libbrotlicommon"
    cat >"$prefix/lib/pkgconfig/libbrotli$lib.pc" <<PC
prefix=$prefix
Name: libbrotli$lib
Description: Brotli $lib library
Version: 1.0.9
$requires
Libs: -L\${prefix}/lib -lbrotli$lib
Cflags: -I\${prefix}/include
PC
done

touch "$prefix/.complete"
step done
