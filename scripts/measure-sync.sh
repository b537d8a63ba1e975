#!/usr/bin/env bash
# Measures what a player hears against what they see: plays a whole song in the window (under
# Xvfb, with the autoplayer) on a private sound server with a null sink, records the sink's
# monitor, finds the song's onsets in the recording, and sets them against the frames in which
# the ball arrives, all on the machine's monotonic clock. Runs on PulseAudio and on PipeWire
# (with pipewire-pulse), N runs each, and prints per run the median and p99 of
# "arrival minus heard onset" and whether any flight lagged.
#   scripts/measure-sync.sh [--runs N] [--song TITLE] [--server pulseaudio|pipewire|both]
# It installs the servers and tools it needs with apt-get (as root or through sudo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=5; song="Sunrise Drive"; servers="pulseaudio pipewire"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --song) song=$2; shift 2 ;;
    --server) servers=$2; [ "$2" = both ] && servers="pulseaudio pipewire"; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--song TITLE] [--server pulseaudio|pipewire|both]" >&2; exit 2 ;;
  esac
done

packages=(pulseaudio pulseaudio-utils pipewire pipewire-bin pipewire-pulse wireplumber dbus xvfb python3-numpy)
missing=()
for p in "${packages[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
cmake --build "$root/build/release" --target rallybeat --parallel "${RALLYBEAT_JOBS:-4}" >/dev/null
game="$root/build/release/app/rallybeat"

work=$(mktemp -d /tmp/rallybeat-sync.XXXXXX)
pids=()
stop_all() { for p in "${pids[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done; pids=(); sleep 0.5; }
trap 'stop_all; rm -rf "$work"' EXIT

wait_for_server() {
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "measure-sync: the sound server did not come up" >&2; return 1
}

start_pulseaudio() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse/native auth-anonymous=1" \
    -L "module-null-sink sink_name=sync rate=48000" >"$work/server.log" 2>&1 &
  pids+=($!)
  wait_for_server
  pactl set-default-sink sync
}

start_pipewire() {
  dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork >/dev/null 2>&1 &
  pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  pipewire >"$work/server.log" 2>&1 & pids+=($!)
  sleep 0.5
  wireplumber >>"$work/server.log" 2>&1 & pids+=($!)
  pipewire-pulse >>"$work/server.log" 2>&1 & pids+=($!)
  wait_for_server
  pactl load-module module-null-sink sink_name=sync rate=48000 >/dev/null
  sleep 0.5
  pactl set-default-sink sync
}

# Reads the monitor as raw float samples, noting when each chunk arrived (monotonic clock).
recorder() {
  exec /usr/bin/python3 - "$1" <<'PY'
import signal, subprocess, sys, time
def stop(*_): raise KeyboardInterrupt
signal.signal(signal.SIGTERM, stop)
out = open(sys.argv[1] + ".raw", "wb"); times = open(sys.argv[1] + ".times", "w")
rec = subprocess.Popen(["parec", "-d", "sync.monitor", "--raw", "--format=float32le", "--rate=48000",
                        "--channels=1", "--latency-msec=2"], stdout=subprocess.PIPE)
got = 0
try:
    while True:
        chunk = rec.stdout.read1(4096)
        if not chunk: break
        now = time.monotonic()
        out.write(chunk); got += len(chunk) // 4
        times.write(f"{now:.6f} {got}\n")
except KeyboardInterrupt:
    pass
finally:
    rec.terminate(); out.close(); times.close()
PY
}

analyse() {
  /usr/bin/python3 - "$1" "$2" "$3" "$4" <<'PY'
import json, sys
import numpy as np
rec, clock, report, label = sys.argv[1:5]
rate = 48000
samples = np.fromfile(rec + ".raw", dtype=np.float32)
t = np.loadtxt(rec + ".times")
# Sample i was captured no later than the earliest chunk that held it was read: the lower
# envelope of (read time - its last sample / rate) places sample 0 on the monotonic clock.
start = np.min(t[:, 0] - t[:, 1] / rate)
c = np.loadtxt(clock)
mono, heard = c[:, 0], c[:, 1]
flights = json.load(open(report))["flights"]
# Onsets in the recording: a sharp rise of the energy in 1 ms steps.
hop = rate // 1000
n = len(samples) // hop
energy = (samples[: n * hop].reshape(n, hop) ** 2).sum(axis=1)
smooth = np.convolve(energy, np.ones(3) / 3, mode="same")
rise = np.log10(smooth[5:] + 1e-9) - np.log10(smooth[:-5] + 1e-9)
peaks = [i + 5 for i in range(1, len(rise) - 1)
         if rise[i] > 0.8 and rise[i] >= rise[i - 1] and rise[i] > rise[i + 1] and smooth[i + 5] > 1e-4]
# The first sample of each rise (where the energy leaves the floor before it), in monotonic seconds.
onsets = []
for p in peaks:
    i = p
    floor = smooth[max(p - 8, 0)]
    while i > 0 and smooth[i - 1] > floor * 2.0: i -= 1
    onsets.append(start + i * hop / rate)
onsets = np.array(sorted(set(onsets)))
def when(audio):  # the monotonic moment the game heard this song position
    i = np.searchsorted(heard, audio)
    if i <= 0 or i >= len(heard): return None
    return mono[i - 1] + (audio - heard[i - 1]) * (mono[i] - mono[i - 1]) / max(heard[i] - heard[i - 1], 1e-9)
diffs, lagged, unmatched = [], 0, 0
for f in flights:
    if f.get("arrivalAudioTime") is None or f.get("closing"): continue
    aimed, arrived = f["startAudioTime"] + f["duration"], f["arrivalAudioTime"]
    expected, frame = when(aimed), when(arrived)
    if expected is None or frame is None: unmatched += 1; continue
    near = onsets[np.abs(onsets - expected) < 0.06] if len(onsets) else []
    if len(near) == 0: unmatched += 1; continue
    heard_onset = near[np.argmin(np.abs(near - expected))]
    d = frame - heard_onset
    diffs.append(d)
    lagged += abs(d) > 0.1
d = np.array(diffs) * 1000
if len(d) == 0:
    print(f"{label}: no flight matched an onset in the recording ({unmatched} unmatched)"); sys.exit(0)
p99 = np.percentile(np.abs(d), 99)
print(f"{label}: {len(d)} flights, arrival minus heard onset median {np.median(d):+.1f} ms, "
      f"p99 |.| {p99:.1f} ms, min {d.min():+.1f} max {d.max():+.1f} ms, lagged {lagged}, unmatched {unmatched}")
np.savetxt(rec + ".diffs.txt", d, fmt="%.2f")
PY
}

for server in $servers; do
  for run in $(seq "$runs"); do
    export XDG_RUNTIME_DIR="$work/run-$server-$run"; mkdir -p "$XDG_RUNTIME_DIR/pulse"; chmod 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    "start_$server"
    rec="$work/$server-$run"
    recorder "$rec" & recpid=$!
    sleep 0.5
    RALLYBEAT_CLOCK_LOG="$rec.clock" xvfb-run -a -s "-screen 0 1080x1920x24" \
      "$game" --song "$song" --autoplay --quit-at-end --report "$rec.json" --log "$rec.log" >"$rec.out" 2>&1 || true
    sleep 0.3
    kill -TERM "$recpid" 2>/dev/null || true; wait "$recpid" 2>/dev/null || true
    grep -h "AUDIO:" "$rec.log" | head -5 | sed "s/^/  $server run $run: /"
    analyse "$rec" "$rec.clock" "$rec.json" "$server run $run"
    [ -n "${KEEP:-}" ] && cp "$rec".* "$KEEP"/ 2>/dev/null || true
    stop_all
    unset DBUS_SESSION_BUS_ADDRESS
  done
done
