#!/usr/bin/env bash
# Fails when a C or C++ source is not formatted as .clang-format asks, naming the files.
# Fix them with: scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-16 || true)
[ -n "$format" ] || { echo "check-format: clang-format-16 is missing (deps/debian-packages.txt lists it)"; exit 1; }
# The include-rule fixtures are sample trees, not sources of the game.
mapfile -t files < <(find app cli engine fuzz scene tools tests bench match music rally players progress \
  services presentation -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) \
  -not -path 'tests/layers/*' -not -path '*/node_modules/*' 2>/dev/null | sort)
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
if ! report=$("$format" --dry-run -Werror "${files[@]}" 2>&1); then
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<< "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "check-format: run scripts/check-format.sh --fix"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
