#include "tools/import/HeardOnsets.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tools {
namespace {

// How many beats away a figure is looked for: the next beat, the next half bar, the next bar.
constexpr std::array<std::size_t, 3> kFigureLags = {1, 2, 4};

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

// Where a time falls among the beats: the beat before it and the share of that beat's interval
// passed. None before the first beat or from the last beat on, where there is no interval.
struct BeatPlace {
  std::size_t beat = 0;
  double phase = 0.0;
};

std::optional<BeatPlace> PlaceAmongBeats(const std::vector<BeatPoint>& beats, double t) {
  const auto next = std::upper_bound(beats.begin(), beats.end(), t,
                                     [](double time, const BeatPoint& b) { return time < b.timestamp; });
  if (next == beats.begin() || next == beats.end()) return std::nullopt;
  const BeatPoint& before = *std::prev(next);
  return BeatPlace{static_cast<std::size_t>(std::prev(next) - beats.begin()),
                   (t - before.timestamp) / (next->timestamp - before.timestamp)};
}

// The time at the same point of another beat's interval (that beat and the next exist).
double SamePlaceIn(const std::vector<BeatPoint>& beats, std::size_t beat, double phase) {
  return beats[beat].timestamp + phase * (beats[beat + 1].timestamp - beats[beat].timestamp);
}

bool LikeOnsetAt(const std::vector<OnsetPoint>& onsets, double t, double strength, const HeardOnsetSettings& settings) {
  auto o = std::lower_bound(onsets.begin(), onsets.end(), t - settings.figureTolerance,
                            [](const OnsetPoint& p, double time) { return p.timestamp < time; });
  for (; o != onsets.end() && o->timestamp <= t + settings.figureTolerance; ++o)
    if (o->strength * settings.figureLikeness >= strength && o->strength <= strength * settings.figureLikeness)
      return true;
  return false;
}

// How many of the places a figure would repeat at hold an onset like onsets[i].
int FigureRepeats(const std::vector<OnsetPoint>& onsets, const std::vector<BeatPoint>& beats, const BeatPlace& place,
                  double strength, const HeardOnsetSettings& settings) {
  int repeats = 0;
  for (std::size_t lag : kFigureLags) {
    if (place.beat >= lag && LikeOnsetAt(onsets, SamePlaceIn(beats, place.beat - lag, place.phase), strength, settings))
      ++repeats;
    if (place.beat + lag + 1 < beats.size() &&
        LikeOnsetAt(onsets, SamePlaceIn(beats, place.beat + lag, place.phase), strength, settings))
      ++repeats;
  }
  return repeats;
}

// Whether a faint onset between the beats belongs to a figure the song repeats. Outside the
// beats there is no figure to look for, and its strength alone decides.
bool InAFigure(const std::vector<OnsetPoint>& onsets, const std::vector<BeatPoint>& beats, std::size_t i,
               const HeardOnsetSettings& settings) {
  if (settings.figureRepeats <= 0) return true;
  const auto place = PlaceAmongBeats(beats, onsets[i].timestamp);
  if (!place) return true;
  return FigureRepeats(onsets, beats, *place, onsets[i].strength, settings) >= settings.figureRepeats;
}

bool HeardBetweenBeats(const std::vector<OnsetPoint>& onsets, const std::vector<BeatPoint>& beats, std::size_t i,
                       const HeardOnsetSettings& settings) {
  const double strength = onsets[i].strength;
  if (strength < settings.offBeatFloor || Masked(onsets, i, settings)) return false;
  return strength >= settings.standOutStrength || InAFigure(onsets, beats, i, settings);
}

}  // namespace

std::vector<OnsetPoint> HeardOnsets::Select(const std::vector<OnsetPoint>& onsets, const std::vector<BeatPoint>& beats,
                                            const HeardOnsetSettings& settings) {
  std::vector<OnsetPoint> kept;
  kept.reserve(onsets.size());
  for (std::size_t i = 0; i < onsets.size(); ++i)
    if (NearABeat(beats, onsets[i].timestamp, settings.beatWindow) || HeardBetweenBeats(onsets, beats, i, settings))
      kept.push_back(onsets[i]);
  return kept;
}

}  // namespace tools
