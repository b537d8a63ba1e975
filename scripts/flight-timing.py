#!/usr/bin/env python3
"""Prints how the flights of a run report arrived against the onset they were aimed at:
arrivalAudioTime - aimedAudioTime, in ms (median, p99 of the absolute value, worst)."""
import json
import sys

report = json.load(open(sys.argv[1]))
offsets = sorted(
    (f["arrivalAudioTime"] - f["aimedAudioTime"]) * 1000.0
    for f in report["flights"]
    if f.get("arrivalAudioTime") is not None
)
if not offsets:
    print("no flight arrived")
    sys.exit(0)
absolute = sorted(abs(x) for x in offsets)
p99 = absolute[min(len(absolute) - 1, round(0.99 * (len(absolute) - 1)))]
print(
    f"flights arrived: {len(offsets)} of {len(report['flights'])}; arrival - aimed ms: "
    f"median {offsets[len(offsets) // 2]:.2f}, |p99| {p99:.2f}, worst {absolute[-1]:.2f}, "
    f"earliest {offsets[0]:.2f}, latest {offsets[-1]:.2f}"
)
