#!/usr/bin/env bash
# Builds the browser version (tools/web/build.sh) and plays it in headless Chromium
# (tests/web/browser_test.mjs). --figures also prints the download sizes and the time from
# navigation to the menu.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/deps.sh" --web-test
"$root/tools/web/build.sh"
# puppeteer-core only: it drives Debian's chromium and downloads no browser of its own.
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/browser_test.mjs" "$root/build/web" "$@"
