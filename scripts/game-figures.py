#!/usr/bin/python3
"""The game's figures as a player meets them, written as one section of bench/RESULTS.md:
the headless game's whole process on each bundled song (x real time, peak RSS); long songs of 1,
10 and 30 minutes (made with the importer from a click track written here): peak RSS headless and
PLAY to the first note; the window's CPU share, memory and threads (scripts/window-cpu.py);
--list-songs with 0, 50 and 500 user songs (copies of a bundled song with titles of their own);
BM_RallyFrame. Every figure with its command and the load average as it was measured.

Usage: scripts/game-figures.py BUILD_DIR ROOT OUT_MARKDOWN   (run by scripts/run-benchmarks.sh)
RB_GAME_RUNS: runs per headless figure (default 5, the median kept)."""
import json
import math
import os
import pathlib
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave

build, root, out = (pathlib.Path(a) for a in sys.argv[1:4])
runs = int(os.environ.get("RB_GAME_RUNS", "5"))
game = build / "app" / "rallybeat"
bundled = ["Low Tide", "Sunrise Drive", "Neon Rush", "Top Spin"]
work = pathlib.Path(tempfile.mkdtemp(prefix="rallybeat-game-figures."))


def load():
    return ", ".join(f"{x:.1f}" for x in os.getloadavg())


def timed(command):
    """Runs `command`; (wall seconds, peak RSS in MB, exit status) of that process alone."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss / 1024.0, status


def shown(command):
    return " ".join(f'"{part}"' if " " in str(part) else str(part) for part in command)


def headless(song, data, report):
    return [str(game), "--headless", "--autoplay", "--song", song, "--data-dir", str(data), "--report", str(report)]


def click_track(path, minutes):
    """A drum track at 120 BPM: a falling kick on every beat with a short tone over it, the four
    tones of a bar apart (A, C, E, G), 22.05 kHz mono."""
    rate = 22050
    beat = int(rate * 0.5)
    blocks = []
    for frequency in (220.0, 261.63, 329.63, 392.0):
        samples = []
        for i in range(beat):
            t = i / rate
            kick = math.sin(2 * math.pi * (60 + 80 * math.exp(-t * 30)) * t) * math.exp(-t * 12)
            tone = 0.25 * math.sin(2 * math.pi * frequency * t) * math.exp(-t * 4)
            samples.append(int(12000 * (kick + tone)))
        blocks.append(struct.pack(f"<{beat}h", *samples))
    bar = b"".join(blocks)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        for _ in range(int(minutes * 60 / 2)):
            w.writeframes(bar)


lines = ["## The game as a player meets it", "",
         f"Written by `scripts/run-benchmarks.sh` (its `scripts/game-figures.py`) on "
         f"{time.strftime('%Y-%m-%d %H:%M', time.gmtime())} UTC from commit "
         f"{subprocess.run(['git', '-C', str(root), 'rev-parse', '--short', 'HEAD'], capture_output=True, text=True).stdout.strip()}"
         f", {os.cpu_count()} cores. Each figure gives the load average (1, 5, 15 minutes) as it was measured: "
         f"the machine is shared, and wall times and CPU shares grow with its load.", ""]

# 1. Headless, whole process, each bundled song.
lines += ["### Headless, whole process, per bundled song", "",
          f"Median of {runs} runs of `{shown(headless('SONG', 'DIR', 'R.json'))}` (a fresh data folder each), "
          "process start to exit; x real time is the run's simulated seconds (its report's `simulatedSeconds`: the "
          "song with its menus) over that wall time. Goal: 1500x or more.", "",
          "| Song | Simulated | Wall (median) | x real time | Peak RSS | Load | Goal met |", "|---|---|---|---|---|---|---|"]
for song in bundled:
    walls, rss, simulated = [], [], 0.0
    for i in range(runs):
        data = work / f"bundled-{i}"
        shutil.rmtree(data, ignore_errors=True)
        wall, peak, _ = timed(headless(song, data, work / "r.json"))
        walls.append(wall)
        rss.append(peak)
        simulated = json.load(open(work / "r.json"))["simulatedSeconds"]
    wall = statistics.median(walls)
    lines.append(f"| {song} | {simulated:.1f} s | {wall:.3f} s | {simulated / wall:.0f}x | {max(rss):.0f} MB | "
                 f"{load()} | {'yes' if simulated / wall >= 1500 else '**no**'} |")

# 2. Long songs and PLAY to the first note.
longs = work / "long-data"
importer = build / "app" / "rallybeat-import"
lines += ["", "### Long songs: peak memory and PLAY to the first note, headless", "",
          "Drum tracks of 1, 10 and 30 minutes (a kick and a tone on every beat at 120 BPM, 22.05 kHz mono WAV written by this script) imported with "
          f"`{importer} TRACK.wav --title \"Long N min\" --data-dir DIR`, then played with "
          f"`{shown(headless('Long N min', 'DIR', 'R.json'))}`. Peak RSS is the process's (`ru_maxrss`); PLAY to "
          "the first note is the report's `playToFirstNoteWallSeconds`: the wall time of the game's frames from the "
          "one that takes the song list's PLAY press to the first in which the song is heard (headless runs the "
          "clock as fast as it can, so the game's own waits of 0.14 s in all are not in it: this is the work). "
          "Goals for the 30-minute song: peak RSS <= 80 MB, PLAY to the first note <= 0.3 s.", "",
          "| Song | Peak RSS | PLAY to first note | Wall | Load | Goals met |", "|---|---|---|---|---|---|"]
for minutes in (1, 10, 30):
    track = work / f"long-{minutes}.wav"
    click_track(track, minutes)
    title = f"Long {minutes} min"
    subprocess.run([str(importer), str(track), "--title", title, "--data-dir", str(longs), "--force"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    track.unlink()
    wall, peak, status = timed(headless(title, longs, work / "long.json"))
    report = json.load(open(work / "long.json")) if status == 0 and (work / "long.json").exists() else {}
    note = report.get("playToFirstNoteWallSeconds")
    met = "-"
    if minutes == 30:
        met = ", ".join(["yes" if peak <= 80 else "**no** (RSS)",
                         "yes" if note is not None and note <= 0.3 else "**no** (PLAY)"])
    lines.append(f"| {title} | {peak:.0f} MB | {f'{note:.3f} s' if note is not None else 'not reached'} | "
                 f"{wall:.2f} s | {load()} | {met} |")
shutil.rmtree(longs, ignore_errors=True)
lines += ["", "PLAY to the first note of each bundled song (the same figure; one run each, a fresh data folder):", "",
          "| Song | PLAY to first note | Load |", "|---|---|---|"]
for song in bundled:
    data = work / "note"
    shutil.rmtree(data, ignore_errors=True)
    timed(headless(song, data, work / "n.json"))
    note = json.load(open(work / "n.json")).get("playToFirstNoteWallSeconds")
    lines.append(f"| {song} | {f'{note:.3f} s' if note is not None else 'not reached'} | {load()} |")

# 3. The window.
window = root / "scripts" / "window-cpu.py"
lines += ["", "### The window under Xvfb", "",
          f"`{window} {build} STATE SIZE` for each row: the game under its own Xvfb with SDL's dummy audio driver "
          "(no sound card here), the window resized to SIZE with xdotool, 5 s to settle (the settings panel opened "
          "with a click on SETTINGS), then the share of one core the whole process took over 20 s (every thread's "
          "utime + stime from /proc/PID/stat), its RSS (VmRSS; and its peak, VmHWM: a busy machine may have swapped part of it out) and threads at the end. Xvfb has no GPU: the window draws in "
          "memory. Goals at 540x960: play <= 12 %, song list or settings panel at rest <= 3 %; <= 120 MB and <= 12 "
          "threads in play.", "",
          "| State | Size | CPU (share of a core) | RSS | Peak RSS | Threads | Load | Goals met |",
          "|---|---|---|---|---|---|---|---|"]
for state in ("play", "list", "settings"):
    for size in ("540x960", "1080x1920"):
        result = subprocess.run([sys.executable, str(window), str(build), state, size], capture_output=True,
                                text=True).stdout.split()
        figures = dict(part.split("=") for part in result[2:]) if len(result) >= 5 else {}
        met = "-"
        if size == "540x960" and figures:
            cpu = float(figures["cpu"].rstrip("%"))
            if state == "play":
                met = ", ".join(["yes" if cpu <= 12 else "**no** (CPU)",
                                 "yes" if float(figures["peak"].rstrip("MB")) <= 120 else "**no** (RSS)",
                                 "yes" if int(figures["threads"]) <= 12 else "**no** (threads)"])
            else:
                met = "yes" if cpu <= 3 else "**no**"
        lines.append(f"| {state} | {size} | {figures.get('cpu', 'not measured')} | {figures.get('rss', '-')} | "
                     f"{figures.get('peak', '-')} | {figures.get('threads', '-')} | {load()} | {met} |")

# 4. --list-songs with many user songs.
lines += ["", "### `--list-songs` with 0, 50 and 500 user songs", "",
          "The user songs are copies of the bundled Low Tide's folder (made by the generator and the importer, "
          "`scripts/make-bundled-songs.sh`), each with a title of its own in its song.json (its audio hard-linked). "
          f"`{game} --list-songs --data-dir DIR`, whole process: the first run (it reads every song whole and writes "
          f"the song index) and the median of {runs} runs after it (the index). Goal: 500 songs <= 0.2 s.", "",
          "| User songs | First run | Median after | Load | Goal met |", "|---|---|---|---|---|"]
source = root / "assets" / "songs" / "low-tide"
for count in (0, 50, 500):
    data = work / f"list-{count}"
    songs = data / "songs"
    songs.mkdir(parents=True)
    song = json.load(open(source / "song.json"))
    for n in range(count):
        folder = songs / f"copy-{n:03d}"
        folder.mkdir()
        song["title"] = f"Copy {n:03d}"
        json.dump(song, open(folder / "song.json", "w"))
        for item in source.iterdir():
            if item.name != "song.json":
                os.link(item, folder / item.name)
    command = [str(game), "--list-songs", "--data-dir", str(data)]
    first, _, _ = timed(command)
    after = statistics.median(timed(command)[0] for _ in range(runs))
    met = ("yes" if after <= 0.2 else "**no**") if count == 500 else "-"
    lines.append(f"| {count} | {first:.3f} s | {after:.3f} s | {load()} | {met} |")
    shutil.rmtree(data)

# 5. BM_RallyFrame.
bench = build / "bench" / "rallybeat_bench"
command = [str(bench), "--benchmark_filter=^BM_RallyFrame$", "--benchmark_repetitions=5",
           "--benchmark_format=json"]
result = subprocess.run(command, capture_output=True, text=True)
lines += ["", "### BM_RallyFrame", "", f"`{shown(command)}`; goal <= 8 us, 0 allocations per frame in steady play.", "",
          "| Figure | Value | Load | Goal met |", "|---|---|---|---|"]
try:
    marks = json.loads(result.stdout)["benchmarks"]
    median = next(b for b in marks if b.get("aggregate_name") == "median")
    each = [b for b in marks if b.get("run_type") == "iteration"]
    lines.append(f"| median time per frame | {median['real_time']:.2f} {median['time_unit']} | {load()} | "
                 f"{'yes' if median['real_time'] <= 8 else '**no**'} |")
    allocs = max(b.get("allocs_per_frame", 0) for b in each)
    lines.append(f"| allocations per frame (most of the runs) | {allocs:g} | {load()} | {'yes' if allocs == 0 else '**no**'} |")
except (ValueError, StopIteration, KeyError):
    lines.append("| BM_RallyFrame | not run | - | - |")

shutil.rmtree(work, ignore_errors=True)
section = "\n".join(lines) + "\n"
text = out.read_text() if out.exists() else ""
start = text.find("## The game as a player meets it")
if start >= 0:
    end = text.find("\n## ", start + 1)
    text = text[:start] + section + (text[end + 1:] if end >= 0 else "")
else:
    text = text.rstrip("\n") + "\n\n" + section
out.write_text(text)
print(f"game-figures: wrote {out}")
