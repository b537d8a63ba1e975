#!/usr/bin/python3
"""The window game's cost at rest and in play, under a virtual X server: the share of one core
its process takes over a stretch of seconds (every thread's user and system time, from
/proc/<pid>/stat), its resident memory (now and at its peak) and its threads at the end of the stretch.

Usage: scripts/window-cpu.py BUILD_DIR STATE WIDTHxHEIGHT [--seconds N] [--settle N]
  STATE: play (the autoplayer plays "Low Tide"), list (the song list at rest) or settings
  (the settings panel open over the song list).
Prints one line: STATE SIZE cpu=<share of a core> rss=<MB> peak=<MB, VmHWM> threads=<N>.
Needs Xvfb and xdotool (deps/debian-packages.txt)."""
import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import time

# Where the song list's SETTINGS button sits in a 540x960 window (the game area fills it).
SETTINGS_BUTTON = (449, 140)


def cpu_ticks(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime: every thread's


def status(pid, key):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0


def free_display():
    for n in range(140, 400):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    sys.exit("window-cpu: no free X display")


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("state", choices=["play", "list", "settings"])
    parser.add_argument("size")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--settle", type=float, default=5.0)
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{width + 200}x{height + 200}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy")
    data = tempfile.mkdtemp(prefix="rallybeat-window-cpu.")
    game = None
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)
        command = [f"{args.build}/app/rallybeat", "--data-dir", data, "--measure"]
        if args.state == "play":
            command += ["--song", "Low Tide", "--autoplay"]
        game = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        window = ""
        for _ in range(100):
            window = xdotool(env, "search", "--name", "Rally Beat")
            if window:
                break
            time.sleep(0.1)
        window = window.split()[0] if window else ""
        if window and (width, height) != (540, 960):
            xdotool(env, "windowsize", window, str(width), str(height))
        time.sleep(args.settle)
        if args.state == "settings" and window:
            scale = width / 540.0
            xdotool(env, "mousemove", "--window", window, str(int(SETTINGS_BUTTON[0] * scale)),
                    str(int(SETTINGS_BUTTON[1] * scale)), "click", "1")
            time.sleep(2.0)
        start, start_ticks = time.monotonic(), cpu_ticks(game.pid)
        time.sleep(args.seconds)
        ticks, elapsed = cpu_ticks(game.pid) - start_ticks, time.monotonic() - start
        rss_mb = status(game.pid, "VmRSS") / 1024.0
        peak_mb = status(game.pid, "VmHWM") / 1024.0
        threads = status(game.pid, "Threads")
        share = ticks / os.sysconf("SC_CLK_TCK") / elapsed
        print(f"{args.state} {width}x{height} cpu={100 * share:.1f}% rss={rss_mb:.0f}MB peak={peak_mb:.0f}MB threads={threads}")
    finally:
        if game:
            game.terminate()
            try:
                game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
        xvfb.terminate()
        xvfb.wait()
        subprocess.run(["rm", "-rf", data])


if __name__ == "__main__":
    main()
