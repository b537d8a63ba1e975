#!/usr/bin/env bash
# The browser test: builds the browser build (deps/web-build.sh; its libraries are cached under
# RALLYBEAT_WEB_CACHE, outside the tree), installs puppeteer-core as pinned in package-lock.json
# into the same cache, and drives the page in Debian's headless Chromium (browser-test.mjs).
#   tests/web/run-browser-test.sh OUT_DIR     (screenshots go to OUT_DIR)
# Exits 77 (skipped) only when Debian's emscripten or chromium cannot be installed here.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
cache=${RALLYBEAT_WEB_CACHE:-$HOME/.cache/rallybeat-web}
export RALLYBEAT_WEB_CACHE=$cache
if ! folder=$("$root/deps/web-build.sh" | tail -n 1); then
  for tool in emcc chromium; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed and could not be (deps/web-packages.txt)"
      exit 77
    fi
  done
  echo "the browser build failed" >&2
  exit 1
fi
modules=$cache/browser-test
stamp=$modules/.installed-$(sha256sum "$root/tests/web/package-lock.json" | cut -c1-16)
if [ ! -f "$stamp" ]; then
  rm -rf "$modules" && mkdir -p "$modules"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
  # No browser download: the test drives Debian's chromium.
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --cache "$cache/npm" >/dev/null)
  touch "$stamp"
fi
exec node "$root/tests/web/browser-test.mjs" "$folder" "$modules" "$root" "$out"
