#!/usr/bin/env bash
# Runs one of the web page's tests: entry (the entry point under Node) or browser (the page in
# headless chromium). Skips (77) when the site or the browser driver is not there: `make web`
# builds the site and `make test` does both.
#   run_web_test.sh entry|browser PELLUM DUMPGEN SITE_DIR OUTPUT_DIR
set -euo pipefail
kind=$1 pellum=$2 dumpgen=$3 site=$4 output=$5
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../.." && pwd)

skip() { echo "SKIP: $*" >&2; exit 77; }
command -v node >/dev/null || skip "node is not installed"
[ -f "$site/pellum.js" ] || skip "$site/pellum.js is missing; build the page with 'make web'"
mkdir -p "$output"

case $kind in
  entry)
    exec node "$here/entry_test.cjs" "$pellum" "$site" \
      "$repository/examples/setup-dump.mid" "$repository/fuzz/corpus/smf_load" ;;
  browser)
    [ -d "$repository/node_modules/playwright-core" ] ||
      skip "playwright-core is not installed; run 'npm ci' in $repository"
    exec node "$here/browser_test.cjs" "$pellum" "$dumpgen" "$site" "$output" ;;
  *)
    echo "run_web_test.sh: unknown test '$kind'" >&2
    exit 2 ;;
esac
