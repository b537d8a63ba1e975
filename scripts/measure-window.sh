#!/usr/bin/env bash
# The window game's frame times and song clock, measured:
#  1. the software renderer drawing the real match scene at 540x960 (Google Benchmark);
#  2. the window under a virtual X server (xvfb-run; Xvfb has no GPU, so SDL's accelerated
#     renderer would run on Mesa's software OpenGL and the window draws in memory instead, as
#     its RENDER: log line says) with the autoplayer playing a whole song on the SDL audio
#     device path, once with vsync asked for and once paced by the game at 60/s:
#     frame work and interval, the song position's step minus the frame delta, and the flights'
#     arrival against the onset they were aimed at.
# There is no sound card here, so SDL's dummy audio driver stands in; its clock drifts up to 5 %
# against real time, so the position figures measure the interpolation's smoothness, not sync;
# flight-timing.py fits that clock rate from the flights and prints their arrivals a second time
# with it taken out.
# Usage: scripts/measure-window.sh [BUILD_DIR] [SONG]   (needs xvfb-run for step 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
song=${2:-Sunrise Drive}
out=$(mktemp -d "${TMPDIR:-/tmp}/rallybeat-measure.XXXXXX")

echo "== software renderer, match scene 540x960"
"$build/bench/rallybeat_bench" --benchmark_filter=MatchRender --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run not found: the window measurements need it (apt-get install xvfb)"
  exit 0
fi
for pacing in vsync no-vsync; do
  flags=()
  [ "$pacing" = no-vsync ] && flags+=(--no-vsync)
  echo "== window under xvfb-run ($pacing), SDL_AUDIODRIVER=dummy, autoplay '$song'"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
    "$build/app/rallybeat" --song "$song" --autoplay --quit-at-end --measure "${flags[@]}" \
    --data-dir "$out/data-$pacing" --report "$out/report-$pacing.json"
  python3 "$root/scripts/flight-timing.py" "$out/report-$pacing.json"
done
echo "reports in $out"
