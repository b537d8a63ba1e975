#!/usr/bin/env bash
# Runs every benchmark of bench/rallybeat_bench, the importer beside aubio's own command-line
# tools (aubioonset, aubiotrack) on the same files, and the game as a player meets it
# (scripts/game-figures.py: headless speed and memory, PLAY to the first note, the window's CPU,
# memory and threads under Xvfb, --list-songs with many songs, BM_RallyFrame), and writes
# bench/RESULTS.md: each figure with its goal, the command that produced it, the machine it ran
# on and its load.
#   scripts/run-benchmarks.sh [--importer | --benchmarks | --game] [BUILD_DIR]   (default build/release, built if needed)
# --importer measures only the importer beside aubio and rewrites only that section of the file;
# --benchmarks runs only bench/rallybeat_bench and rewrites only its section; --game only the
# game's figures and their section. RB_GAME_RUNS sets the runs per headless game figure (default 5).
# Installs aubio-tools, and Debian's asc-music (three real tracks to import), when missing and
# apt-get can; without them those rows say so. RB_BENCH_MIN_TIME sets each benchmark's minimum
# time (default 0.2 s); RB_BENCH_RUNS how many times each file is imported (default 3, best kept).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
importer_only=0
benchmarks_only=0
if [ "${1:-}" = "--importer" ]; then importer_only=1; shift; fi
if [ "${1:-}" = "--benchmarks" ]; then benchmarks_only=1; shift; fi
if [ "${1:-}" = "--game" ]; then
  shift
  build=${1:-$root/build/release}
  [ -f "$build/build.ninja" ] || "$root/deps/setup.sh" "$build" Release
  cmake --build "$build" --target rallybeat rallybeat-import rallybeat_bench -j"${RALLYBEAT_JOBS:-$(nproc)}" >/dev/null
  exec python3 "$root/scripts/game-figures.py" "$build" "$root" "$root/bench/RESULTS.md"
fi
build=${1:-$root/build/release}
min_time=${RB_BENCH_MIN_TIME:-0.2}
runs=${RB_BENCH_RUNS:-3}
[ -f "$build/build.ninja" ] || "$root/deps/setup.sh" "$build" Release
targets=()
[ $benchmarks_only -eq 1 ] || targets+=(rallybeat-import)
[ $importer_only -eq 1 ] || targets+=(rallybeat_bench)
[ $importer_only -eq 1 ] || [ $benchmarks_only -eq 1 ] || targets+=(rallybeat)
cmake --build "$build" --target "${targets[@]}" -j"${RALLYBEAT_JOBS:-$(nproc)}" >/dev/null

install_missing() {  # PACKAGE COMMAND_OR_PATH
  [ -e "$2" ] || command -v "$2" >/dev/null 2>&1 && return 0
  echo "run-benchmarks: installing $1" >&2
  apt-get install -y "$1" >/dev/null 2>&1 || sudo -n apt-get install -y "$1" >/dev/null 2>&1 ||
    echo "run-benchmarks: could not install $1; its rows are left out" >&2
}
if [ $benchmarks_only -eq 0 ]; then
  install_missing aubio-tools aubioonset
  install_missing asc-music /usr/share/games/asc/music/frontiers.mp3
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_command="$build/bench/rallybeat_bench --benchmark_min_time=$min_time --benchmark_format=json"
if [ $importer_only -eq 0 ]; then
  echo "run-benchmarks: $bench_command" >&2
  $bench_command --benchmark_out="$work/bench.json" --benchmark_out_format=json >/dev/null
fi

# The importer and aubio on each file: the best wall time of $runs runs, in seconds.
best() {
  python3 - "$runs" "$@" <<'PY'
import resource, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
times = []
def cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime
for _ in range(runs):
    start, start_cpu = time.perf_counter(), cpu()
    if subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        print("fail")
        sys.exit()
    times.append((time.perf_counter() - start, cpu() - start_cpu))
wall, used = min(times)
print(f"{wall:.4f}:{used:.3f}")
PY
}
files=(/usr/share/games/asc/music/*.mp3 "$root"/assets/songs/*/*.ogg)
[ $benchmarks_only -eq 0 ] || files=()
: >"$work/import.txt"
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  # The importer's own figure: the best of $runs runs.
  speed=$(for _ in $(seq "$runs"); do
            "$build/app/rallybeat-import" "$file" --title "Benchmark" --out "$work/songs" --data-dir "$work/data" --force |
              sed -n 's/^speed: \([0-9.]*\) s of audio decoded and analysed in \([0-9.]*\) s.* after decoding \([0-9.]*\) s.*/\1 \2 \3/p'
          done | sort -k2 -g | head -1)
  import=$(best "$build/app/rallybeat-import" "$file" --title "Benchmark" --out "$work/songs" --data-dir "$work/data" --force)
  onset=fail track=fail
  if command -v aubioonset >/dev/null; then
    onset=$(best aubioonset -i "$file" -O specflux)
    track=$(best aubiotrack -i "$file")
  fi
  echo "$file $speed $import $onset $track" >>"$work/import.txt"
done

# What the ball lands on in real music, and the bundled songs' onsets against their truth.
: >"$work/rally-onsets.txt"
: >"$work/bundled-onsets.txt"
if [ $benchmarks_only -eq 0 ]; then
  [ -f /usr/share/games/asc/music/frontiers.mp3 ] &&
    BUILD_DIR="$build" "$root/scripts/measure-rally-onsets.sh" >"$work/rally-onsets.txt" 2>/dev/null
  BUILD_DIR="$build" "$root/scripts/evaluate-bundled-songs.sh" 2>/dev/null |
    awk '/^[a-z-]+ \(onsets:/ {song = $1} /^rhythm onsets/ {print song, $7}' >"$work/bundled-onsets.txt"
fi

python3 - "$work/bench.json" "$work/import.txt" "$root/bench/RESULTS.md" "$bench_command" "$build" "$root" "$runs" \
  "$importer_only" "$benchmarks_only" "$work/rally-onsets.txt" "$work/bundled-onsets.txt" <<'PY'
import json, os, re, subprocess, sys, datetime
(bench_file, import_file, out, bench_command, build, root, runs, importer_only, benchmarks_only, rally_onsets_file,
 bundled_onsets_file) = sys.argv[1:]
importer_only = importer_only == "1"
benchmarks_only = benchmarks_only == "1"
bench = json.load(open(bench_file)) if not importer_only else None

def sh(cmd):
    try:
        return subprocess.run(cmd, shell=True, capture_output=True, text=True).stdout.strip()
    except OSError:
        return ""
cpu = sh("lscpu | sed -n 's/^Model name: *//p' | head -1") or "unknown CPU"
cores = os.cpu_count()
commit = sh(f"git -C '{root}' rev-parse --short HEAD")
load = bench["context"].get("load_avg", []) if bench else []
now = datetime.datetime.now(datetime.timezone.utc)

# Goals, by benchmark name and the figure they are about.
GOALS = [
    (r"^BM_MatchRenderSoftware540x960", "median_ms", "median <= 3 ms", lambda v: v <= 3.0),
    (r"^BM_MatchRenderSoftware540x960", "p99_ms", "p99 <= 4 ms", lambda v: v <= 4.0),
    (r"^BM_MatchRenderEveryEffect540x960", "median_ms", "median <= 3 ms", lambda v: v <= 3.0),
    (r"^BM_MatchRenderEveryEffect540x960", "p99_ms", "p99 <= 4 ms", lambda v: v <= 4.0),
    (r".", "allocs_per_frame", "0 allocations per frame", lambda v: v == 0),
    (r".", "allocating_frame_share", "0 frames that allocate", lambda v: v == 0),
    (r"^BM_FlightSearch", "allocs", "0 allocations", lambda v: v == 0),
]
SKIP = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
        "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name"}

def fmt(v):
    if isinstance(v, float):
        return f"{v:.4g}" if abs(v) < 1e6 else f"{v:.3e}"
    return str(v)

def benchmark_lines():
    lines = ["# Benchmark results", "",
             f"Written by `scripts/run-benchmarks.sh` on {now:%Y-%m-%d %H:%M} UTC "
             f"from commit {commit or 'unknown'}.", "",
             "## Machine", "",
             f"- CPU: {cpu}, {cores} cores",
             f"- load average when the benchmarks ran: {', '.join(f'{x:.1f}' for x in load) if load else 'unknown'} "
             "(other work on the machine slows every wall-clock figure)",
             f"- build: {build} (Release; Debian's Google Benchmark library reports itself as a {bench['context'].get('library_build_type', '?')} build)", "",
             "## Benchmarks", "",
             f"Command: `{bench_command}`", "",
             "| Benchmark | Time | Figures | Goal | Met |", "|---|---|---|---|---|"]
    for b in bench["benchmarks"]:
        name = b["name"]
        figures = {k: v for k, v in b.items() if k not in SKIP and isinstance(v, (int, float))}
        goals, met = [], []
        for pattern, key, text, check in GOALS:
            if re.search(pattern, name) and key in figures:
                goals.append(text)
                met.append("yes" if check(figures[key]) else "**no**")
        lines.append(f"| {name} | {fmt(b['real_time'])} {b['time_unit']} | "
                     f"{', '.join(f'{k} {fmt(v)}' for k, v in figures.items()) or '-'} | "
                     f"{'; '.join(goals) or 'no goal set'} | {', '.join(met) or '-'} |")
    return lines

machine_load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
lines = ["## The importer beside aubio's own tools", "",
          f"Measured on {now:%Y-%m-%d %H:%M} UTC from commit {commit or 'unknown'} on {cpu} ({cores} cores), load "
          f"average {machine_load} as the runs ended (wall times grow with the machine's load; the CPU time, user and "
          f"system, much less).", "",
          f"Each file imported with `{build}/app/rallybeat-import FILE --title Benchmark --out DIR --data-dir DIR "
          f"--force` (onsets, beats, tempo, chroma, segments and volumes, decoding included), and analysed with "
          f"`aubioonset -i FILE -O specflux` (onsets only) and `aubiotrack -i FILE` (beats only); each the best wall "
          f"time of {runs} runs, process start included, with that run's CPU time. The importer's own figures are "
          f"from the `speed:` line it prints (the best of {runs} more runs): decoding and analysis together, and the "
          f"analysis alone, from the end of decoding to the five tracks (its FFT plans are made while the song "
          f"decodes). Goal for the importer: 1000x real time or more, decoding and analysis together.", "",
          "| File | Length | Analysis | Decoding and analysis | Importer, whole run | Importer's CPU time | aubioonset | aubiotrack | Goal met (decoding and analysis) |",
          "|---|---|---|---|---|---|---|---|---|"]
for row in open(import_file):
    parts = row.split()
    if len(parts) < 7:
        continue
    path, length, work, analysis, whole, onset, track = parts[:7]
    length, work, analysis = float(length), float(work), float(analysis)
    def x(t):
        return f"{float(t.split(':')[0]):.3f} s ({length / float(t.split(':')[0]):.0f}x)" if t != "fail" else "not run"
    cpu_time = f"{float(whole.split(':')[1]):.2f} s" if whole != "fail" else "not run"
    own = f"{work:.3f} s ({length / work:.0f}x)"
    alone = f"{analysis:.3f} s ({length / analysis:.0f}x)"
    lines.append(f"| {os.path.relpath(path, root) if path.startswith(root) else path} | {length:.1f} s | {alone} | {own} | "
                 f"{x(whole)} | {cpu_time} | {x(onset)} | {x(track)} | {'yes' if length / work >= 1000 else '**no**'} |")

lines += ["", "### The onset track", "",
          "What the ball lands on in real music: `scripts/measure-rally-onsets.sh` imports each track, plays it "
          "headless with the autoplayer and counts the onset flights that land within 50 ms of a beat or on an onset "
          "among the strongest third of the track's. Mark: 80 %. Below it the onset track is to hold what a player "
          "hears as the rhythm, as far as the bundled songs' goal below allows.", ""]
def marked(line):
    share = re.search(r"([0-9.]+) % on a beat", line)
    return f"- {line}" + (" (**below 80 %**)" if share and float(share.group(1)) < 80 else "")
rally = [marked(l.strip()) for l in open(rally_onsets_file) if l.strip()]
lines += rally or ["- not measured (Debian's asc-music is not installed)"]
lines += ["", "The bundled songs' onsets against their truth, on the notes a player hears (drums and bass), "
          "`scripts/evaluate-bundled-songs.sh`; goal F >= 0.95:", "",
          "| Song | F | Goal met |", "|---|---|---|"]
for row in open(bundled_onsets_file):
    song, f = row.split()[:2]
    lines.append(f"| {song} | {float(f):.4f} | {'yes' if float(f) >= 0.95 else '**no**'} |")
importer = lines
if importer_only:
    text = open(out).read()
    at = text.find("## The importer beside aubio's own tools")
    head = text[:at] if at >= 0 else text.rstrip("\n") + "\n\n"
    game_at = text.find("## The game as a player meets it")
    tail = "\n" + text[game_at:] if game_at >= 0 else ""
    open(out, "w").write(head + "\n".join(importer) + "\n" + tail)
elif benchmarks_only:
    text = open(out).read() if os.path.exists(out) else ""
    at = text.find("## The importer beside aubio's own tools")
    tail = text[at:] if at >= 0 else ""
    open(out, "w").write("\n".join(benchmark_lines()) + "\n\n" + tail)
else:
    open(out, "w").write("\n".join(benchmark_lines() + [""] + importer) + "\n")
print(f"run-benchmarks: wrote {out}")
PY
if [ $importer_only -eq 0 ] && [ $benchmarks_only -eq 0 ]; then
  python3 "$root/scripts/game-figures.py" "$build" "$root" "$root/bench/RESULTS.md"
fi
