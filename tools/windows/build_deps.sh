#!/usr/bin/env bash
# Cross-compiles the program's libraries for 64-bit Windows as static libraries from Debian's
# own sources: SDL2, FreeType, libpng, libmpg123 and Brotli (zlib comes from
# libz-mingw-w64-dev). Sources go to build/windows-deps/src, the results to
# build/windows-deps/prefix. Usage: tools/windows/build_deps.sh [prefix-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=$root/build/windows-deps
prefix=${1:-$deps/prefix}
src=$deps/src
toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake
host=x86_64-w64-mingw32
jobs=$(nproc)
mkdir -p "$src" "$prefix"

source "$root/tools/debian_source.sh"
ensure_deb_src

cmake_build() {
    local dir=$1; shift
    cmake -S "$dir" -B "$dir/build-win" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DMOGU_WINDOWS_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$dir/build-win" -j"$jobs" >/dev/null
    cmake --install "$dir/build-win" >/dev/null
}

autotools_build() {
    local dir=$1; shift
    (cd "$dir" && ./configure -q --host=$host CC=$host-gcc-posix --prefix="$prefix" --disable-shared --enable-static \
        CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
        PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$@" >/dev/null &&
        make -j"$jobs" >/dev/null && make install >/dev/null)
}

# zlib from the mingw sysroot, described for pkg-config.
mkdir -p "$prefix/lib/pkgconfig"
cat >"$prefix/lib/pkgconfig/zlib.pc" <<PC
Name: zlib
Description: zlib from libz-mingw-w64-dev, linked statically
Version: 1.2
Libs: -lz
PC

step SDL2
dir=$(fetch libsdl2 libsdl2)
# Only video (with OpenGL), events, audio, threads and timers; no game controllers, no
# renderer, no Vulkan.
cmake_build "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_RENDER=OFF -DSDL_VULKAN=OFF -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF \
    -DSDL_OPENGL=ON -DSDL_OPENGLES=ON -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LIBC=ON
# The engine's GL types and constants: the Khronos headers SDL carries.
mkdir -p "$prefix/include"
cp -r "$dir/src/video/khronos/GLES2" "$dir/src/video/khronos/KHR" "$prefix/include/"

step libpng
# Unpacked by apt-get as libpng1.6-*, from the bare upstream tarball as libpng-*.
dir=$(fetch libpng1.6 "libpng*")
autotools_build "$dir"

step FreeType
dir=$(fetch freetype freetype)
# zlib is the system one: its own bundled copy would clash with zlib in the same .exe.
cmake_build "$dir" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

step mpg123
dir=$(fetch mpg123 mpg123)
# This mpg123 (1.31) has no switch to leave out its programs and output libraries: build
# and install the decoding library alone.
(cd "$dir" && ./configure -q --host=$host CC=$host-gcc-posix --prefix="$prefix" --disable-shared \
    --enable-static --with-cpu=x86-64 --disable-modules >/dev/null &&
    make -j"$jobs" src/libmpg123/libmpg123.la >/dev/null &&
    make install-libLTLIBRARIES install-includeHEADERS install-nodist_includeHEADERS \
        install-pkgconfigDATA lib_LTLIBRARIES=src/libmpg123/libmpg123.la \
        nodist_include_HEADERS=src/libmpg123/mpg123.h pkgconfig_DATA=libmpg123.pc >/dev/null)

step Brotli
dir=$(fetch brotli brotli)
cmake_build "$dir" -DBROTLI_DISABLE_TESTS=ON -DBROTLI_BUNDLED_MODE=OFF
# This Brotli always builds DLLs too; keep the static archives under the plain names.
for lib in common dec enc; do
    cp "$prefix/lib/libbrotli$lib-static.a" "$prefix/lib/libbrotli$lib.a"
    rm -f "$prefix/lib/libbrotli$lib.dll.a"
done
rm -f "$prefix"/bin/libbrotli*.dll

touch "$prefix/.complete"
step done
