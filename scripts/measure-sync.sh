#!/usr/bin/env bash
# Measures what a player hears against what they see: plays a whole song in the window (under
# Xvfb, with the autoplayer) on a private sound server with a null sink, records the sink's
# monitor, finds the song's onsets in the recording, and sets them against the moments the
# pictures of the ball's arrivals went to the display, all on the machine's monotonic clock. A
# recorded sample counts as heard when the server says the sink played it (a monitor hands
# samples over before that), as the game's heard clock does. Runs on PulseAudio and on
# PipeWire (with pipewire-pulse), N runs each, and prints per run the median and p99 of
# "arrival seen minus heard onset" and whether any flight lagged (by more than 100 ms).
# --check plays a known click track from the recorder itself instead of the game, to check the
# recording's accounting (its result should be about 0 ms). --check-portaudio plays the same
# clicks through PortAudio instead (scripts/portaudio-clicker.c, on ALSA's pulse plugin), timed
# by PortAudio's DAC time of each buffer: how true that timing is, against the same recording.
# The recorder starts SYNC_RECORD_LEAD seconds (default 10) before the game or PortAudio's
# clicks: on PipeWire a record stream's timing takes several seconds to settle after it starts
# (with a lead of 0.5 s the PortAudio check's clicks ramp from -4 to +15 ms over their first
# 6 s; with 10 s, within -4..+6 ms), and what it got wrong would be counted against the game.
#   scripts/measure-sync.sh [--runs N] [--song TITLE] [--server pulseaudio|pipewire|both] [--check|--check-portaudio]
# It installs the servers and tools it needs with apt-get (as root or through sudo), and as
# root runs itself and everything it starts at a raised priority (nice -10), so that a busy
# machine disturbs the measurement less.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=5; song="Sunrise Drive"; servers="pulseaudio pipewire"; check=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --song) song=$2; shift 2 ;;
    --server) servers=$2; [ "$2" = both ] && servers="pulseaudio pipewire"; shift 2 ;;
    --check) check=1; shift ;;
    --check-portaudio) check=portaudio; shift ;;
    *) echo "usage: $0 [--runs N] [--song TITLE] [--server pulseaudio|pipewire|both] [--check|--check-portaudio]" >&2; exit 2 ;;
  esac
done

packages=(pulseaudio pulseaudio-utils pipewire pipewire-bin pipewire-pulse wireplumber dbus xvfb python3-numpy gcc libpulse-dev portaudio19-dev libasound2-plugins)
missing=()
for p in "${packages[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "$(id -u)" -eq 0 ] && renice -n -10 -p $$ >/dev/null
# The checks play clicks, not the game: they need no build.
[ -z "$check" ] && cmake --build "$root/build/release" --target rallybeat --parallel "${RALLYBEAT_JOBS:-4}" >/dev/null
game="$root/build/release/app/rallybeat"
record_lead=${SYNC_RECORD_LEAD:-10}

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

# Records the monitor with the server's timing of every sample (see scripts/monitor-recorder.c).
recorder_bin="$work/monitor-recorder"
cc -O2 -o "$recorder_bin" "$root/scripts/monitor-recorder.c" -lpulse -lm
recorder() { exec "$recorder_bin" sync.monitor "$@"; }
# PortAudio's clicks: the latency asked for and the buffer size (frames) can be set.
clicker_bin="$work/portaudio-clicker"
[ "$check" = portaudio ] && cc -O2 -o "$clicker_bin" "$root/scripts/portaudio-clicker.c" -lportaudio -lm
clicker() { exec "$clicker_bin" "$1" "${PORTAUDIO_LATENCY:-0.1}" "${PORTAUDIO_FRAMES:-480}"; }

analyse() {
  /usr/bin/python3 - "$1" "$2" "$3" "$4" <<'PY'
import json, sys
import numpy as np
rec, clock, report, label = sys.argv[1:5]
rate = 48000
samples = np.fromfile(rec + ".raw", dtype=np.float32)
t = np.loadtxt(rec + ".times")
# The record stream's time is the position of the sample played out at that moment: recorded
# sample i was heard when that time read i / rate. The server's own figures put a monitor's
# samples in our hands before the sink plays them (column 5, negative) and say by how much.
if np.any(t[:, 2] != t[:, 3]):
    print(f"{label}: the recording lost its place on the stream (overrun); its times are not to be trusted")
def heard_at(i):
    return np.interp(i / rate, t[:, 1], t[:, 0], left=np.nan, right=np.nan)
settled = t[len(t) // 10:]
ahead = np.median(settled[:, 4])
print(f"{label}: recording path: the monitor's samples are read {abs(ahead):.1f} ms "
      f"{'before' if ahead < 0 else 'after'} they are heard "
      f"(sink latency {np.median(settled[:, 5]):.1f} ms, source {np.median(settled[:, 6]):.1f} ms, as the server reports)")
c = np.loadtxt(clock, ndmin=2)
mono, heard = c[:, 0], c[:, 1]
if c.shape[1] >= 4:
    # The game's log: the song position each frame read (the picture's lead included), that
    # lead, and how long after its start the frame before was shown. An arrival is seen when
    # the picture of its frame goes to the display.
    heard = heard - c[:, 2]
    shown = mono + np.append(c[1:, 3], np.nan)
else:  # the recorder's clicks: heard as the server says they are played
    shown = mono
if report != "-":
    flights = json.load(open(report))["flights"]
else:  # the recorder's own clicks, one every half second of its playback stream
    flights = [{"startAudioTime": k * 0.5, "duration": 0.0, "arrivalAudioTime": k * 0.5}
               for k in range(1, int(heard[-1] / 0.5))]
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
    onsets.append(heard_at(i * hop))
onsets = np.array(sorted(set(o for o in onsets if np.isfinite(o))))
def when(audio):  # the monotonic moment the game heard this song position
    i = np.searchsorted(heard, audio)
    if i <= 0 or i >= len(heard): return None
    return mono[i - 1] + (audio - heard[i - 1]) * (mono[i] - mono[i - 1]) / max(heard[i] - heard[i - 1], 1e-9)
position = c[:, 1]
def seen(audio):  # when the picture of the frame that read this position (with its lead) was shown
    i = np.searchsorted(position, audio + 1e-9) - 1
    if report == "-": return when(audio)
    if i < 0 or i >= len(shown) or not np.isfinite(shown[i]): return None
    return shown[i]
diffs, lagged, unmatched = [], 0, 0
for f in flights:
    if f.get("arrivalAudioTime") is None or f.get("closing"): continue
    aimed, arrived = f["startAudioTime"] + f["duration"], f["arrivalAudioTime"]
    expected, frame = when(aimed), seen(arrived)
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
if report != "-":
    lead = c[len(c) // 10:, 2] * 1000
    work = c[len(c) // 10:, 3] * 1000
    print(f"{label}: frames: interval median {np.median(np.diff(mono)) * 1000:.1f} ms, p99 "
          f"{np.percentile(np.diff(mono), 99) * 1000:.1f} ms, {np.sum(np.diff(mono) > 0.25)} over 250 ms, song "
          f"stood still {np.sum((np.diff(heard) < 0.002) & (np.diff(mono) > 0.015))} frames; picture shown "
          f"{np.median(work):.1f} ms after a "
          f"frame's start (median), lead {np.median(lead):.1f} ms (median)")
print(f"{label}: {len(d)} flights, arrival seen minus heard onset median {np.median(d):+.1f} ms, "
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
    if [ "$check" = portaudio ]; then
      recorder "$rec" & recpid=$!
      sleep "$record_lead"
      clicker "$rec" 2>"$rec.clicker" & clickpid=$!
      sleep 20
      kill -TERM "$clickpid" 2>/dev/null || true; wait "$clickpid" 2>/dev/null || true
      sleep 0.3
      kill -TERM "$recpid" 2>/dev/null || true; wait "$recpid" 2>/dev/null || true
      # (ALSA and JACK complain on stderr while PortAudio looks for devices: only the clicker's own lines.)
      grep "^portaudio-clicker" "$rec.clicker" | sed "s/^portaudio-clicker/$server check $run: PortAudio/" || true
      analyse "$rec" "$rec.clicks" - "$server check $run (PortAudio clicks)"
      [ -n "${KEEP:-}" ] && cp "$rec".* "$KEEP"/ 2>/dev/null || true
      stop_all; unset DBUS_SESSION_BUS_ADDRESS
      continue
    fi
    if [ -n "$check" ]; then
      recorder "$rec" --clicks & recpid=$!
      sleep 20
      kill -TERM "$recpid" 2>/dev/null || true; wait "$recpid" 2>/dev/null || true
      analyse "$rec" "$rec.clicks" - "$server check $run (known clicks)"
      [ -n "${KEEP:-}" ] && cp "$rec".* "$KEEP"/ 2>/dev/null || true
      stop_all; unset DBUS_SESSION_BUS_ADDRESS
      continue
    fi
    recorder "$rec" & recpid=$!
    sleep "$record_lead"
    # A data folder of its own: no audio offset a player calibrated on this machine applies.
    RALLYBEAT_CLOCK_LOG="$rec.clock" XDG_DATA_HOME="$XDG_RUNTIME_DIR/data" xvfb-run -a -s "-screen 0 1080x1920x24" \
      timeout "${SYNC_RUN_SECONDS:-300}" "$game" --song "$song" --autoplay --quit-at-end --report "$rec.json" \
      --log "$rec.log" >"$rec.out" 2>&1 || true
    # A miss leaves the window on the continue offer, waiting for a press: the run stops there.
    grep -q "SCREEN: continue" "$rec.log" && echo "$server run $run: the autoplayer missed; the run stopped at the continue offer"
    sleep 0.3
    kill -TERM "$recpid" 2>/dev/null || true; wait "$recpid" 2>/dev/null || true
    grep -h "AUDIO:" "$rec.log" | grep -v "game clock" | head -5 | sed "s/^/  $server run $run: /"
    corrections=$(grep -ho "game clock -\?[0-9]* ms" "$rec.log" | grep -o -- "-\?[0-9]*" | paste -sd, - || true)
    echo "$server run $run: large corrections: $(grep -c "AUDIO: game clock" "$rec.log" || true)${corrections:+ ($corrections ms)}"
    analyse "$rec" "$rec.clock" "$rec.json" "$server run $run"
    [ -n "${KEEP:-}" ] && cp "$rec".* "$KEEP"/ 2>/dev/null || true
    stop_all
    unset DBUS_SESSION_BUS_ADDRESS
  done
done
