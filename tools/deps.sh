#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program
# (--test: and its tests; --windows: and the Windows cross build; --web: and the browser
# build; --web-test: and the browser tests).
set -euo pipefail
pkgs=(g++ cmake make pkg-config libsdl2-dev libmpg123-dev libfreetype-dev libpng-dev
      libbrotli-dev nlohmann-json3-dev libgl1-mesa-dri libegl-mesa0 libgles-dev libegl-dev fonts-dejavu-core)
case "${1:-}" in
--test)
    pkgs+=(libgtest-dev libgmock-dev xvfb xauth xdotool imagemagick x11-utils
           python3 python3-pil python3-numpy python3-fonttools lame libbenchmark-dev openbox
           desktop-file-utils dpkg-dev file
           clang libclang-rt-14-dev) # clang and libFuzzer for tools/fuzz.sh
    ;;
--windows) # the mingw-w64 cross compiler and what tools/windows/build_deps.sh unpacks with
    pkgs+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
           libz-mingw-w64-dev dpkg-dev bzip2 xz-utils python3)
    ;;
--web | --web-test) # emscripten, and what tools/web/build_deps.sh unpacks and configures with
    pkgs+=(emscripten dpkg-dev bzip2 xz-utils python3)
    if [[ $1 == --web-test ]]; then
        pkgs+=(chromium)
        # Any Node.js with npm serves (some machines carry their own); else Debian's.
        command -v npm >/dev/null || pkgs+=(nodejs npm)
    fi
    ;;
esac
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
