#!/usr/bin/env bash
# The program starts itself once more with glibc's malloc on transparent huge pages, in the
# same process, and runs with them; a preset MOGU_HUGE_PAGES keeps it as it was started.
# Usage: huge_pages_test.sh <program> <source dir>
# Labels: nosanitize
# (the sanitizer build has its own allocator, which glibc's tunables do not reach)
set -euo pipefail
source "$(dirname "$0")/e2e_xvfb.sh"
e2e_in_xvfb "$@"
program=$1

# Starts the program with extra environment, waits for its window's first seconds, and
# prints the process's environment, one variable per line, then its huge-page memory.
run() {
    env "$@" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
    local pid=$!
    sleep 3
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program exited early" >&2
        exit 1
    fi
    echo "comm=$(cat "/proc/$pid/comm")"
    tr '\0' '\n' <"/proc/$pid/environ"
    grep '^AnonHugePages:' "/proc/$pid/smaps_rollup" || true
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

restarted=$(run GLIBC_TUNABLES=glibc.malloc.arena_max=4)
# (glibc splits the variable in place while it reads it, so the two settings may show apart)
# The restarted process keeps the program's name (ps, pgrep).
name=$(basename "$program")
for want in "^comm=${name:0:15}\$" '^MOGU_HUGE_PAGES=1$' 'glibc\.malloc\.arena_max=4' 'glibc\.malloc\.hugetlb=1'; do
    grep -q "$want" <<<"$restarted" ||
        { echo "FAIL: not restarted with huge pages ($want): $restarted" >&2; exit 1; }
done
if ! grep -q '\[never\]' /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null; then
    kib=$(awk '/^AnonHugePages:/ {print $2}' <<<"$restarted")
    [[ "${kib:-0}" -gt 0 ]] || { echo "FAIL: no huge pages in use" >&2; exit 1; }
    echo "huge pages in use: $kib KiB"
fi

kept=$(run MOGU_HUGE_PAGES=off)
if grep -q '^GLIBC_TUNABLES=' <<<"$kept"; then
    echo "FAIL: restarted although MOGU_HUGE_PAGES was set" >&2
    exit 1
fi
echo "OK"
