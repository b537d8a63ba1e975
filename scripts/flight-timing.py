#!/usr/bin/env python3
"""Prints how the flights of a run report arrived against the onset they were aimed at:
arrivalAudioTime - aimedAudioTime, in ms (median, p99 of the absolute value, worst).

A flight runs for `duration` seconds of game time while the song clock moves on with the audio
device. When the device's clock runs at another rate than the game's (SDL's dummy audio driver
does, by several percent), every flight lands late or early by duration x (rate - 1). The rate
is fitted from the flights themselves (audio time flown against game time flown, least
squares) and the arrivals are printed a second time with that rate taken out: on a sound card
the rate is 1 and both lines agree."""
import json
import sys


def summary(offsets):
    ordered = sorted(offsets)
    absolute = sorted(abs(x) for x in ordered)
    p99 = absolute[min(len(absolute) - 1, round(0.99 * (len(absolute) - 1)))]
    return (f"median {ordered[len(ordered) // 2]:.2f}, |p99| {p99:.2f}, worst {absolute[-1]:.2f}, "
            f"earliest {ordered[0]:.2f}, latest {ordered[-1]:.2f}")


def fitted_rate(flights):
    """Slope of audio time flown against game time flown (with an intercept for the frame
    on which an arrival is seen)."""
    xs = [f["duration"] for f in flights]
    ys = [f["arrivalAudioTime"] - f["startAudioTime"] for f in flights]
    n = len(xs)
    mean_x, mean_y = sum(xs) / n, sum(ys) / n
    spread = sum((x - mean_x) ** 2 for x in xs)
    if n < 2 or spread == 0.0:
        return 1.0
    return sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys)) / spread


report = json.load(open(sys.argv[1]))
arrived = [f for f in report["flights"] if f.get("arrivalAudioTime") is not None]
if not arrived:
    print("no flight arrived")
    sys.exit(0)
raw = [(f["arrivalAudioTime"] - f["aimedAudioTime"]) * 1000.0 for f in arrived]
print(f"flights arrived: {len(arrived)} of {len(report['flights'])}; arrival - aimed ms: {summary(raw)}")
rate = fitted_rate(arrived)
corrected = [r - f["duration"] * (rate - 1.0) * 1000.0 for r, f in zip(raw, arrived)]
print(f"song clock rate against the game's, fitted from the flights: {rate:.4f}; "
      f"arrival - aimed with it taken out, ms: {summary(corrected)}")
