#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build/fuzz) and runs each for a while, starting
# from a copy of its seed corpus in fuzz/corpus/<target>, so the repository is never written.
# Usage: tools/fuzz.sh [seconds per target, default 30] [target ...]
# Findings are kept in build/fuzz/findings/<target>/ and fail the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
(($# > 0)) && shift
targets=("$@")
((${#targets[@]})) || targets=(serve_request load_picture load_sound load_font text_layout engine_ops)

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMOGU_BUILD_FUZZ=ON -DMOGU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for t in "${targets[@]}"; do
    mkdir -p "$build/findings/$t"
    cp -r "fuzz/corpus/$t" "$work/$t"
    echo "== fuzz $t for ${seconds}s"
    # New inputs go to the copy; -timeout turns a hang into a finding.
    "$build/fuzz/${t}_fuzz" "$work/$t" -max_total_time="$seconds" -timeout=10 -max_len=20000 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$t/" 2>"$work/$t.log" || {
        tail -n 60 "$work/$t.log"
        echo "fuzz $t: finding kept in $build/findings/$t/" >&2
        exit 1
    }
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$work/$t.log"
done
