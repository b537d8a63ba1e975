#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the game's sources, as build/release compiles them (./test
# writes that build's compile database). Exits non-zero on any finding.
#   scripts/run-clang-tidy.sh          every source file of engine/, cli/, the game, scene/, tools/, app/
#   scripts/run-clang-tidy.sh REV      only those changed since REV; a changed header brings the
#                                      sources that include it
# RALLYBEAT_JOBS limits how many files are read at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
database=build/release/compile_commands.json
[ -f "$database" ] || { echo "run-clang-tidy: no $database; run ./test first"; exit 1; }
tidy=clang-tidy-16
command -v "$tidy" >/dev/null || { echo "run-clang-tidy: $tidy is missing (deps/debian-packages.txt)"; exit 1; }

folders='^(engine|cli|match|music|rally|players|progress|services|presentation|scene|tools|app)/'
mapfile -t sources < <(python3 -c 'import json,os,sys
for e in json.load(open(sys.argv[1])): print(os.path.relpath(e["file"], sys.argv[2]))' "$database" "$root" |
                       grep -E "$folders" | sort -u)
if [ $# -ge 1 ]; then
  mapfile -t changed < <(git diff --name-only "$1" -- '*.cpp' '*.h' | grep -E "$folders" || true)
  picked=()
  for source in "${sources[@]}"; do
    for file in "${changed[@]}"; do
      if [ "$source" = "$file" ] || { [[ $file == *.h ]] && grep -qF "#include \"$file\"" "$source"; }; then
        picked+=("$source"); break
      fi
    done
  done
  sources=("${picked[@]}")
fi
echo "run-clang-tidy: ${#sources[@]} files"
[ ${#sources[@]} -eq 0 ] && exit 0
start=$SECONDS
log=$(mktemp)
status=0
printf '%s\n' "${sources[@]}" |
  xargs -P "${RALLYBEAT_JOBS:-$(nproc)}" -n 4 "$tidy" -p build/release --quiet > "$log" 2>&1 || status=$?
grep -E ': (error|warning): ' "$log" | sort -u || true
[ $status -eq 0 ] || { grep -E 'error' "$log" | head -5 >&2; }
echo "run-clang-tidy: ${#sources[@]} files in $((SECONDS - start)) s, $( [ $status -eq 0 ] && echo clean || echo 'findings above')"
rm -f "$log"
exit $status
