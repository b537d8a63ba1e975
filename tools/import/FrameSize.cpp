/*
 * Turns a window and hop in seconds into sample counts at a given rate, with a gain from the tuned
 * over the actual window length.
 */
#include "tools/import/FrameSize.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

bool Smooth(int n) {
  for (int factor : {2, 3, 5, 7})
    while (n % factor == 0) n /= factor;
  return n == 1;
}

int NearestFastSize(double samples) {
  const int around = std::max(2, static_cast<int>(std::lround(samples / 2.0)) * 2);
  // Even steps down from an even start meet 2 at the latest, so Smooth never receives 0, which
  // would loop forever.
  for (int step = 0;; step += 2) {
    if (Smooth(around - step) && around - step >= 2) return around - step;
    if (Smooth(around + step)) return around + step;
  }
}

}  // namespace

FrameSize FrameSize::At(double windowSeconds, double hopSeconds, int sampleRate) {
  FrameSize size;
  size.window = NearestFastSize(windowSeconds * sampleRate);
  size.hop = std::max(1, static_cast<int>(std::lround(hopSeconds * sampleRate)));
  size.gain = static_cast<float>(windowSeconds * kTunedRate / size.window);
  return size;
}

}  // namespace tools
