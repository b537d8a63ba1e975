#!/usr/bin/env bash
# Undoes `cmake --install`: removes every file the install put in place, as listed in the build's
# install_manifest.txt, then the folders that were left empty by it, up to (not including) the
# install prefix. Nothing the manifest does not list is touched: the player's progress and songs
# (in $XDG_DATA_HOME/rallybeat, or in player-data/ beside the assets) stay.
#   scripts/uninstall.sh [BUILD_DIR | MANIFEST]     (default build/release)
# Also: cmake --build BUILD_DIR --target uninstall
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  -h | --help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
manifest=${1:-$root/build/release}
[ -d "$manifest" ] && manifest="$manifest/install_manifest.txt"
[ -f "$manifest" ] || { echo "uninstall: no install manifest at $manifest (install first, or name the build)" >&2; exit 1; }

mapfile -t files < <(grep -v '^\s*$' "$manifest")
[ ${#files[@]} -gt 0 ] || { echo "uninstall: $manifest lists nothing"; exit 0; }
# The prefix: the folder every installed file lies under; it is never removed.
prefix=$(dirname "${files[0]}")
for file in "${files[@]}"; do
  while [ "${file#"$prefix"/}" = "$file" ]; do prefix=$(dirname "$prefix"); done
done

removed=0
declare -A emptied=()
for file in "${files[@]}"; do
  if [ -f "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    removed=$((removed + 1))
    emptied["$(dirname "$file")"]=1
  fi
done
# Deepest first, each folder only once it is empty, and its parent then in turn.
folders=0
while [ ${#emptied[@]} -gt 0 ]; do
  mapfile -t batch < <(printf '%s\n' "${!emptied[@]}" | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-)
  emptied=()
  for folder in "${batch[@]}"; do
    [ "$folder" = "$prefix" ] || [ "${folder#"$prefix"/}" = "$folder" ] && continue
    if rmdir -- "$folder" 2>/dev/null; then
      folders=$((folders + 1))
      emptied["$(dirname "$folder")"]=1
    fi
  done
done
echo "uninstall: removed $removed files and $folders emptied folders under $prefix"
