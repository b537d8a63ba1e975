#!/usr/bin/env bash
# The browser build's budgets (bench/RESULTS.md, "Web build"): builds the page as ./play --web
# does, installs the browser test's puppeteer-core, and runs bench/web-budgets.mjs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${RALLYBEAT_WEB_CACHE:-$HOME/.cache/rallybeat-web}
folder=$("$root/deps/web-build.sh" | tail -n 1)
modules=$cache/browser-test
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  mkdir -p "$modules" && cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --ignore-scripts --cache "$cache/npm" >/dev/null)
fi
exec node "$root/bench/web-budgets.mjs" "$folder" "$modules"
