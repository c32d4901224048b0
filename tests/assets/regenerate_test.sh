#!/bin/bash
# Regenerates every asset into a temporary folder and compares the bytes with
# the committed files. Arguments (as given by the build): program path,
# source root; run by hand, the source root is found from this script.
set -u
root="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
py=/usr/bin/python3
[ -x "$py" ] || py=python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$py" "$root/tools/assets/generate.py" "$tmp" || { echo "generator failed"; exit 1; }

status=0
count=0
while IFS= read -r -d '' f; do
    rel=${f#"$tmp"/}
    count=$((count + 1))
    if ! cmp -s "$f" "$root/$rel"; then
        echo "differs from the committed file: $rel"
        status=1
    fi
done < <(find "$tmp" -type f -print0)
# The generator must also cover every committed asset.
for f in "$root"/assets/* ; do
    [ -f "$tmp/assets/$(basename "$f")" ] || { echo "not produced by the generator: assets/$(basename "$f")"; status=1; }
done
[ "$count" -ge 33 ] || { echo "only $count files generated"; status=1; }
[ "$status" -eq 0 ] && echo "all $count generated files match"
exit $status
