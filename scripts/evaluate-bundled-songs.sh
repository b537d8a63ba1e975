#!/usr/bin/env bash
# Measures the importer against the bundled demo songs' ground truth: onset F-measure,
# precision and recall within ±50 ms, onset timing error, tempo error, chroma and segments, and
# the speed (decoding included) in times real time. Any extra arguments go to rallybeat-import
# (for example --onset-threshold 0.2), so other settings can be measured the same way.
#   scripts/evaluate-bundled-songs.sh [rallybeat-import options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
[ -f "$build/build.ninja" ] || "$root/deps/setup.sh" "$build" Release
cmake --build "$build" --target rallybeat-import -j2 >/dev/null
for truth in "$root"/assets/songs/*/truth.json; do
  folder=$(dirname "$truth")
  name=$(basename "$folder")
  "$build/app/rallybeat-import" --evaluate "$truth" "$folder/$name.ogg" "$@"
  echo
done
