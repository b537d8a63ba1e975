#!/usr/bin/env bash
# Measures what the ball lands on in real music: imports each audio file into a scratch data
# directory, plays it headless with the autoplayer, and prints, of the flights the game made, the
# share that land within 50 ms of a beat or on an onset among the strongest third of the song's,
# with the median onset gap and strengths. Any options before the files go to rallybeat-import.
#   scripts/measure-rally-onsets.sh [rallybeat-import options...] FILE...
#   (default files: /usr/share/games/asc/music/*.mp3, Debian's asc-music package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
[ -f "$build/build.ninja" ] || "$root/deps/setup.sh" "$build" Release
cmake --build "$build" --target rallybeat rallybeat-import -j"${RALLYBEAT_JOBS:-2}" >/dev/null
options=() files=()
for arg in "$@"; do
  if [ -f "$arg" ]; then files+=("$arg"); else options+=("$arg"); fi
done
[ ${#files[@]} -gt 0 ] || files=(/usr/share/games/asc/music/*.mp3)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for file in "${files[@]}"; do
  name=$(basename "${file%.*}")
  "$build/app/rallybeat-import" "$file" --title "Measured $name" --data-dir "$work/data" --force "${options[@]}" >/dev/null
  folder=$(ls -d "$work/data/songs"/*/ | while read -r f; do grep -q "\"Measured $name\"" "$f/song.json" && echo "$f"; done)
  "$build/app/rallybeat" --headless --autoplay --song "$folder" --data-dir "$work/data" --report "$work/$name.json" \
    >/dev/null 2>&1 || true
  python3 - "$name" "$folder/song.json" "$work/$name.json" <<'PY'
import json, sys, bisect
name, song, report = sys.argv[1], json.load(open(sys.argv[2])), json.load(open(sys.argv[3]))
onsets = song["onsets"]
times = [o["timestamp"] for o in onsets]
strengths = sorted(o["strength"] for o in onsets)
top_third = strengths[(2 * len(strengths)) // 3]
beats = [b["timestamp"] for b in song["beats"]]
def near_beat(t):
    i = bisect.bisect_left(beats, t)
    return any(abs(beats[j] - t) <= 0.050 for j in (i - 1, i) if 0 <= j < len(beats))
def strength_at(t):
    i = bisect.bisect_left(times, t - 1e-4)
    return onsets[i]["strength"] if i < len(onsets) and abs(times[i] - t) < 2e-3 else None
flights = [f for f in report.get("flights", []) if f.get("kind") == "onset"]
aimed = [f["aimedAudioTime"] for f in flights]
heard = [t for t in aimed if near_beat(t) or (strength_at(t) or 0.0) >= top_third]
gaps = sorted(b - a for a, b in zip(times, times[1:]))
landed = sorted(s for s in (strength_at(t) for t in aimed) if s is not None)
median = lambda xs: xs[len(xs) // 2] if xs else float("nan")
print(f"{name}: {len(flights)} onset flights, {100.0 * len(heard) / max(1, len(flights)):.1f} % on a beat (50 ms) or a "
      f"top-third onset; {len(onsets)} onsets, median gap {median(gaps):.3f} s; median strength landed on "
      f"{median(landed):.2f}, of the song {median(strengths):.2f}; tempo {median(sorted(b['bpm'] for b in song['beats'])):.1f} BPM (median of the beats)")
PY
done
