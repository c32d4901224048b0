#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian 12 tree and starts the installed
# program there, headless and under a virtual X server, so that a dependency the package
# forgets to declare shows up. Slow (bootstraps a base system the first time, then copies
# it), so it is run by hand, as root, and is not part of the test suite.
# Usage: tools/check_deb_fresh.sh <mogu-vorlith_*.deb> [work dir, default /tmp/mogu-fresh]
set -euo pipefail
[[ $# -ge 1 && -f "$1" ]] || { echo "usage: $0 <package.deb> [work dir]" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || { echo "run as root (debootstrap and chroot)" >&2; exit 2; }
deb=$(realpath "$1")
work=${2:-/tmp/mogu-fresh}
base=$work/base
root=$work/root

if [[ ! -x "$base/usr/bin/apt-get" ]]; then
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" http://deb.debian.org/debian
fi
# Every run starts from the untouched base.
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
for fs in proc sys dev dev/pts; do
    mount --bind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
done

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
apt_install() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$deb" "$root/tmp/"
in_root apt-get update -q
apt_install "/tmp/$(basename "$deb")"

missing=$(in_root ldd /usr/bin/mogu-vorlith | grep "not found" || true)
[[ -z "$missing" ]] || fail "unresolved libraries: $missing"

# Runs the program for a few seconds; it must still be running when the time is up.
run_for_seconds() {
    local status=0
    in_root "$@" timeout 4 /usr/bin/mogu-vorlith >"$work/out.log" 2>&1 || status=$?
    echo "--- output:"; cat "$work/out.log"; echo "--- status $status"
    [[ $status -eq 124 ]] || fail "the program ended by itself with status $status"
    ! grep -qi "error" "$work/out.log" || fail "the program reported an error"
}

echo "== headless (offscreen video, no sound card)"
run_for_seconds env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

echo "== in a window on a virtual X server"
apt_install xvfb xauth
run_for_seconds xvfb-run -a env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

echo "the package installs on a fresh Debian 12 and the program runs"
