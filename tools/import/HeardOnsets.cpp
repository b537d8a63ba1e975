#include "tools/import/HeardOnsets.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

bool NearABeat(const std::vector<BeatPoint>& beats, double t, double window) {
  const auto next = std::lower_bound(beats.begin(), beats.end(), t,
                                     [](const BeatPoint& b, double time) { return b.timestamp < time; });
  if (next != beats.end() && next->timestamp - t <= window) return true;
  return next != beats.begin() && t - std::prev(next)->timestamp <= window;
}

// Whether an onset within the window around onsets[i] is so much stronger that onsets[i] goes
// unheard beside it.
bool Masked(const std::vector<OnsetPoint>& onsets, std::size_t i, const HeardOnsetSettings& settings) {
  if (settings.maskingShare <= 0.0) return false;
  const double t = onsets[i].timestamp, audible = onsets[i].strength / settings.maskingShare;
  for (std::size_t j = i; j-- > 0 && t - onsets[j].timestamp <= settings.maskingWindow;)
    if (onsets[j].strength > audible) return true;
  for (std::size_t j = i + 1; j < onsets.size() && onsets[j].timestamp - t <= settings.maskingWindow; ++j)
    if (onsets[j].strength > audible) return true;
  return false;
}

}  // namespace

std::vector<OnsetPoint> HeardOnsets::Select(const std::vector<OnsetPoint>& onsets, const std::vector<BeatPoint>& beats,
                                            const HeardOnsetSettings& settings) {
  std::vector<OnsetPoint> kept;
  kept.reserve(onsets.size());
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    const bool heard = NearABeat(beats, onsets[i].timestamp, settings.beatWindow) ||
                       (onsets[i].strength >= settings.offBeatFloor && !Masked(onsets, i, settings));
    if (heard) kept.push_back(onsets[i]);
  }
  return kept;
}

}  // namespace tools
