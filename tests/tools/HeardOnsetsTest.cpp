#include <gtest/gtest.h>

#include <vector>

#include "tools/import/HeardOnsets.h"

namespace {

using tools::BeatPoint;
using tools::HeardOnsets;
using tools::HeardOnsetSettings;
using tools::OnsetPoint;

std::vector<double> Times(const std::vector<OnsetPoint>& onsets) {
  std::vector<double> times;
  for (const auto& o : onsets) times.push_back(o.timestamp);
  return times;
}

// Beats every half second; each onset says why it stays or goes.
TEST(HeardOnsets, KeepsTheBeatsAndWhatStandsOutBetweenThem) {
  const std::vector<BeatPoint> beats = {{0.0, 120}, {0.5, 120}, {1.0, 120}, {1.5, 120}, {2.0, 120}};
  const std::vector<OnsetPoint> onsets = {
      {0.04, 0.02},  // faint, but 40 ms from a beat
      {0.25, 0.50},  // strong, between beats
      {0.40, 0.08},  // faint between beats, and beside 0.25
      {0.62, 0.15},  // beside the much stronger 0.80 (0.18 s away)
      {0.80, 0.90},  //
      {1.00, 1.00},  // on the beat
      {1.10, 0.15},  // beside the beat's far stronger onset
      {1.25, 0.15},  // 0.25 s from 1.00: too far to be drowned by it
      {1.56, 0.03},  // faint, 60 ms from a beat, alone
  };
  struct Case {
    const char* what;
    HeardOnsetSettings settings;
    std::vector<double> kept;
  };
  const HeardOnsetSettings defaults;
  HeardOnsetSettings noMasking = defaults, noFloor = defaults, wideBeats = defaults;
  noMasking.maskingShare = 0.0;
  noFloor.offBeatFloor = 0.0;
  wideBeats.beatWindow = 0.070;
  const Case cases[] = {
      {"defaults", defaults, {0.04, 0.25, 0.80, 1.00, 1.25}},
      {"no masking", noMasking, {0.04, 0.25, 0.62, 0.80, 1.00, 1.10, 1.25}},
      {"no floor", noFloor, {0.04, 0.25, 0.80, 1.00, 1.25, 1.56}},
      {"70 ms beats", wideBeats, {0.04, 0.25, 0.80, 1.00, 1.25, 1.56}},
  };
  for (const Case& c : cases) EXPECT_EQ(Times(HeardOnsets::Select(onsets, beats, c.settings)), c.kept) << c.what;
  // Strengths pass through as they were.
  EXPECT_EQ(HeardOnsets::Select(onsets, beats, defaults)[1].strength, 0.50);
  EXPECT_EQ(Times(HeardOnsets::Select(onsets, {}, noMasking)), (std::vector<double>{0.25, 0.62, 0.80, 1.00, 1.10, 1.25}))
      << "without beats only the strength decides";
}

}  // namespace
