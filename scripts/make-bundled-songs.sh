#!/usr/bin/env bash
# Remakes the bundled demo songs in assets/songs/: renders each with rallybeat-generate, then
# imports its audio with rallybeat-import, exactly as a player's own song is imported, and keeps
# the generator's ground truth (truth.json) beside it. Writes assets/songs/bundled.json, the
# list of bundled song folders with which of them are unlocked from the start.
#   scripts/make-bundled-songs.sh [BUILD_DIR]     (default build/release, built if needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ -f "$build/build.ninja" ] || "$root/deps/setup.sh" "$build" Release
cmake --build "$build" --target rallybeat-generate rallybeat-import -j2 >/dev/null

# folder | title | unlocked from the start (1) or unlocked in play (0), in the song list's order
songs=(
  "low-tide|Low Tide|1"
  "sunrise-drive|Sunrise Drive|1"
  "neon-rush|Neon Rush|0"
  "top-spin|Top Spin|0"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$root/assets/songs"
mkdir -p "$out"
list=""
for entry in "${songs[@]}"; do
  IFS='|' read -r name title unlocked <<<"$entry"
  "$build/app/rallybeat-generate" --song "$name" --out "$work" >/dev/null
  # An import never replaces a bundled song, so each is imported into a folder of its own, with
  # no assets whose titles it would take (it is the bundled song being made), then moved in.
  flags=(--title "$title" --out "$work/songs" --assets "")
  [ "$unlocked" = 1 ] || flags+=(--locked)
  mkdir -p "$work/songs"
  "$build/app/rallybeat-import" "$work/$name/$name.ogg" "${flags[@]}"
  [ -f "$work/songs/$name/song.json" ] || { echo "make-bundled-songs: $title was not imported as $name" >&2; exit 1; }
  rm -rf "${out:?}/$name"
  mv "$work/songs/$name" "$out/$name"
  cp "$work/$name/truth.json" "$out/$name/truth.json"
  [ -n "$list" ] && list+=$',\n'
  list+="    {\"folder\": \"$name\", \"isUnlocked\": $([ "$unlocked" = 1 ] && echo true || echo false)}"
done
printf '{\n  "songs": [\n%s\n  ]\n}\n' "$list" >"$out/bundled.json"
du -sh "$out"/*/ | sed 's|'"$root"'/||'
