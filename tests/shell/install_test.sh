#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what lands there (program,
# desktop entry, hicolor icons), then builds the Debian package from the same build tree and
# checks its control fields and contents.
# Usage: install_test.sh <program> <source dir>
set -euo pipefail
program=$1
build_dir=$(cd "$(dirname "$program")" && pwd)
[[ -f "$build_dir/CMakeCache.txt" ]] || build_dir=$(dirname "$build_dir")
[[ -f "$build_dir/CMakeCache.txt" ]] || { echo "FAIL: no build tree above $program" >&2; exit 1; }

fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Install.
cmake --install "$build_dir" --prefix "$tmp/prefix" >"$tmp/install.log" ||
    fail "cmake --install: $(cat "$tmp/install.log")"
cmp -s "$program" "$tmp/prefix/bin/mogu-vorlith" || fail "bin/mogu-vorlith is not the built program"
[[ -x "$tmp/prefix/bin/mogu-vorlith" ]] || fail "bin/mogu-vorlith is not executable"

desktop=$tmp/prefix/share/applications/mogu-vorlith.desktop
[[ -f "$desktop" ]] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
for line in "Name=Mogu Vorlith" "Icon=mogu-vorlith" "Exec=mogu-vorlith" "Terminal=false"; do
    grep -qx "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
grep -q "^Categories=Game;" "$desktop" || fail "desktop entry is not in the Game category"

for size in 16 24 32 48 64 128 256; do
    icon=$tmp/prefix/share/icons/hicolor/${size}x${size}/apps/mogu-vorlith.png
    [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
    file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done

# Package.
(cd "$tmp" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$tmp/deb" >"$tmp/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$tmp/cpack.log")"
deb=$tmp/deb/mogu-vorlith_0.1.0_amd64.deb
[[ -f "$deb" ]] || fail "no $(basename "$deb"): $(ls "$tmp/deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == mogu-vorlith ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == 0.1.0 ]] || fail "Version: $(field Version)"
[[ "$(field Architecture)" == amd64 ]] || fail "Architecture: $(field Architecture)"
[[ "$(field Section)" == games ]] || fail "Section: $(field Section)"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
[[ -n "$(field Description)" ]] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# Linked libraries (found from the binary) and the GL runtime SDL opens itself.
for dep in libsdl2-2.0-0 libpng16-16 libmpg123-0 libfreetype6 libbrotli1 libstdc++6 libc6 \
    libgl1 libegl1 libgles2 libgl1-mesa-dri; do
    [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]] || fail "Depends lacks $dep"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/contents"
for path in /usr/bin/mogu-vorlith /usr/share/applications/mogu-vorlith.desktop \
    /usr/share/icons/hicolor/48x48/apps/mogu-vorlith.png \
    /usr/share/icons/hicolor/256x256/apps/mogu-vorlith.png; do
    grep -qx "$path" "$tmp/contents" || fail "package lacks $path"
done
dpkg-deb -x "$deb" "$tmp/unpacked"
# The packaged program is stripped of its symbols.
file -b "$tmp/unpacked/usr/bin/mogu-vorlith" | grep -Eq "^ELF 64-bit .*, stripped" ||
    fail "packaged program: $(file -b "$tmp/unpacked/usr/bin/mogu-vorlith")"
echo "install and package ok: $(grep -c . "$tmp/contents") entries"
