#!/usr/bin/env bash
# Runs the game (300 frames idle in the menu, then 300 in the battle), the bare window (300
# frames at 60 Hz) and the drawing window (the game's two atlas sheets drawn whole, 300 frames)
# alternately, each in a real window, and prints the medians of the game's and the bare
# window's whole-process CPU and frame rate, and of all three's peak resident memory. Run
# inside an X server.
# Usage: frame_cost.sh BUILD_DIR RUNS
set -euo pipefail
build=$1
runs=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((i = 1; i <= runs; i++)); do
    "$build/bench/mogu_startup_game" --frames 300 >>"$out/game"
    "$build/bench/mogu_baseline_window" --frames 300 >>"$out/bare"
    "$build/bench/mogu_drawing_window" --frames 300 >>"$out/drawing"
done
# median FILE LABEL FIELD: the median of the value after FIELD on lines starting with LABEL.
median() {
    awk -v label="$2" -v field="$3" '$1 == label {
        for (i = 2; i < NF; i++) if ($i == field) print $(i + 1) }' "$1" |
        sort -g | awk '{ v[NR] = $1 } END {
            if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
            else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
row() { # label file line-label
    printf '%-28s fps %6s  cores %6s  CPU ms/frame %6s  main thread ms/frame %6s\n' "$1" \
        "$(median "$2" "$3" fps)" "$(median "$2" "$3" cores)" \
        "$(median "$2" "$3" cpu_ms_per_frame)" "$(median "$2" "$3" main_ms_per_frame)"
}
echo "medians of $runs alternated runs:"
row "game, menu idle" "$out/game" menu
row "game, battle" "$out/game" battle
row "bare window, idle" "$out/bare" idle
peak() { # label file
    awk '$1 == "peak_rss_kib" { print $2 }' "$2" | sort -g | awk -v label="$1" '{ v[NR] = $1 }
        END { printf "peak resident memory, %s: %.1f MiB\n", label, v[int((NR + 1) / 2)] / 1024 }'
}
peak "game in the battle" "$out/game"
peak "bare window" "$out/bare"
peak "drawing window (the two sheets, nothing else)" "$out/drawing"
