#!/usr/bin/env bash
# tools/example.sh without a name lists the examples it can open, every one a folder of
# examples/ and nothing else (the shared entry and the build file beside them are no example).
# Usage: example_script_test.sh <program> <source dir>
set -uo pipefail
source_dir=$2
said=$("$source_dir/tools/example.sh" 2>&1 >/dev/null)
status=$?
[[ $status -eq 2 ]] || { echo "FAIL: status $status, not 2" >&2; exit 1; }
listed=$(sed -n 's/.*(one of: \(.*\))$/\1/p' <<<"$said" | xargs -n 1 | sort)
expected=$(cd "$source_dir/examples" && ls -d */ | tr -d / | sort)
if [[ -z "$listed" || "$listed" != "$expected" ]]; then
    echo "FAIL: listed [$(echo $listed)], expected [$(echo $expected)]; it said: $said" >&2
    exit 1
fi
echo "OK"
