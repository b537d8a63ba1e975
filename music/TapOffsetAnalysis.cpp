/*
 * Reduces one test's taps to a single offset, using medians so that a few wild taps barely move
 * it. Analyze works in two passes: the first median and deviation set the limit for slips, and the
 * result comes from a second pair taken over the taps within it. OffsetFromGrid is separate and
 * finds one tap's offset.
 */
#include "music/TapOffsetAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Needs at least one value. For an even count the other middle value is the largest in front of
// the middle: {1, 2, 4, 9} gives (2 + 4) / 2 = 3.
double Median(std::vector<double> values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
  return 0.5 * (lower + upper);
}

double MedianAbsoluteDeviation(const std::vector<double>& values, double median) {
  std::vector<double> deviations;
  deviations.reserve(values.size());
  for (const double value : values) deviations.push_back(std::abs(value - median));
  return Median(std::move(deviations));
}

}  // namespace

TapOffsetAnalysis::Result TapOffsetAnalysis::Analyze(std::span<const double> offsets) {
  Result result;
  if (offsets.size() < static_cast<std::size_t>(kWarmUpTaps + kMinimumTaps)) return result;
  const std::vector<double> taps(offsets.begin() + kWarmUpTaps, offsets.end());
  const double median = Median(taps);
  const double limit = kOutlierDeviations * std::max(MedianAbsoluteDeviation(taps, median), kDeviationFloor);
  std::vector<double> kept;
  for (const double tap : taps)
    if (std::abs(tap - median) <= limit) kept.push_back(tap);
  result.kept = static_cast<int>(kept.size());
  result.slips = static_cast<int>(taps.size() - kept.size());
  result.offset = Median(kept);
  result.spread = MedianAbsoluteDeviation(kept, result.offset);
  const bool fewSlips = static_cast<double>(result.slips) <= kMostSlips * static_cast<double>(taps.size());
  // Too few taps is decided first: 8 taps with one slip keep 7, which is tooShort however steady
  // they are.
  if (result.kept < kMinimumTaps)
    result.verdict = Verdict::tooShort;
  else if (result.spread > kUnsteadySeconds || !fewSlips)
    result.verdict = Verdict::tooUnsteady;
  else
    result.verdict = Verdict::steady;
  return result;
}

double TapOffsetAnalysis::OffsetFromGrid(double time, double firstBeat, double period, double earliest) {
  // fmod keeps the sign of its first argument, so a negative remainder needs one period added.
  // With firstBeat 1, period 0.5 and earliest 0.2, a tap at 0.6 gives -0.2, then 0.3, then 0.1
  // after the beat at 0.5.
  const double shifted = std::fmod(time - firstBeat + earliest, period);
  return (shifted < 0.0 ? shifted + period : shifted) - earliest;
}
