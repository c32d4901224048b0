#!/usr/bin/env bash
# Makes the Windows program build/windows/mogu-vorlith.exe: installs the cross compiler,
# cross-builds the libraries once (build/windows-deps), then builds the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$root/build/windows-deps/prefix
out=$root/build/windows

pkgs=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
      libz-mingw-w64-dev dpkg-dev bzip2 xz-utils g++ cmake make pkg-config libbrotli-dev fonts-dejavu-core
      python3)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ -f $prefix/.complete ]] || "$root/tools/windows/build_deps.sh" "$prefix"

cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DMOGU_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DMOGU_BUILD_TESTS=OFF >/dev/null
cmake --build "$out" --target mogu-vorlith -j"$(nproc)"
echo "built $out/mogu-vorlith.exe"
