#include <gtest/gtest.h>

#include <algorithm>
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
  // Nothing here repeats, so the floor and the masking are seen with no figure asked for.
  HeardOnsetSettings noFigures = defaults;
  noFigures.figureRepeats = 0;
  HeardOnsetSettings noMasking = noFigures, noFloor = noFigures, wideBeats = noFigures;
  noMasking.maskingShare = 0.0;
  noFloor.offBeatFloor = 0.0;
  wideBeats.beatWindow = 0.070;
  const Case cases[] = {
      {"defaults: only the strong 0.80 stands out alone", defaults, {0.04, 0.80, 1.00}},
      {"no figures", noFigures, {0.04, 0.25, 0.80, 1.00, 1.25}},
      {"no masking", noMasking, {0.04, 0.25, 0.62, 0.80, 1.00, 1.10, 1.25}},
      {"no floor", noFloor, {0.04, 0.25, 0.80, 1.00, 1.25, 1.56}},
      {"70 ms beats", wideBeats, {0.04, 0.25, 0.80, 1.00, 1.25, 1.56}},
  };
  for (const Case& c : cases) EXPECT_EQ(Times(HeardOnsets::Select(onsets, beats, c.settings)), c.kept) << c.what;
  // Strengths pass through as they were.
  EXPECT_EQ(HeardOnsets::Select(onsets, beats, noFigures)[1].strength, 0.50);
  EXPECT_EQ(Times(HeardOnsets::Select(onsets, {}, noMasking)),
            (std::vector<double>{0.25, 0.62, 0.80, 1.00, 1.10, 1.25}))
      << "without beats only the strength decides";
}

// Beats every half second from 1.0 s to 6.0 s (beats 0 to 10). A faint onset between the beats
// stays when one, two or four beats away, at the same point of the beat, the song plays a like
// one at least twice; a strong one stays on its own.
std::vector<OnsetPoint> Figure(const std::vector<BeatPoint>& beats, std::vector<int> onBeats, double phase,
                               double strength) {
  std::vector<OnsetPoint> figure;
  for (int b : onBeats) {
    const double start = beats[b].timestamp, length = beats[b + 1].timestamp - start;
    figure.push_back({start + phase * length, strength});
  }
  return figure;
}

std::vector<OnsetPoint> Joined(std::vector<OnsetPoint> a, const std::vector<OnsetPoint>& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end(), [](const OnsetPoint& x, const OnsetPoint& y) { return x.timestamp < y.timestamp; });
  return a;
}

TEST(HeardOnsets, KeepsFaintOnsetsBetweenTheBeatsOnlyAsPartOfARepeatedFigure) {
  std::vector<BeatPoint> steady;
  for (int i = 0; i <= 10; ++i) steady.push_back({1.0 + 0.5 * i, 120});
  // Half-second beats up to 2.5 s, then 0.8 s ones: the figure keeps its place in the beat.
  std::vector<BeatPoint> slowing = {{1.0, 120}, {1.5, 120}, {2.0, 120}, {2.5, 120}};
  for (int i = 1; i <= 4; ++i) slowing.push_back({2.5 + 0.8 * i, 75});
  const HeardOnsetSettings defaults;
  HeardOnsetSettings noFigures = defaults, threeRepeats = defaults;
  noFigures.figureRepeats = 0;
  threeRepeats.figureRepeats = 3;
  const auto hats = Figure(steady, {2, 3, 4, 5, 6}, 0.5, 0.20);
  // 0.5-strength on beats 2, 3, 5 and 6; on beat 4 a 0.12 one, four times fainter than its repeats.
  const auto unlike = Joined(Figure(steady, {2, 3, 5, 6}, 0.5, 0.50), Figure(steady, {4}, 0.5, 0.12));
  // Every 0.6 s over half-second beats: each falls on another point of its beat.
  const std::vector<OnsetPoint> offTheGrid = {{1.1, 0.2}, {1.7, 0.2}, {2.3, 0.2}, {2.9, 0.2}};
  struct Case {
    const char* what;
    std::vector<BeatPoint> beats;
    std::vector<OnsetPoint> onsets;
    HeardOnsetSettings settings;
    std::vector<double> kept;
  };
  const Case cases[] = {
      {"a soft figure on five beats", steady, hats, defaults, Times(hats)},
      {"played twice, it is not yet a figure", steady, Figure(steady, {2, 3}, 0.5, 0.20), defaults, {}},
      {"on three beats, each repeats twice",
       steady,
       Figure(steady, {2, 3, 4}, 0.5, 0.20),
       defaults,
       {2.25, 2.75, 3.25}},
      {"on three beats, asked to repeat three times", steady, Figure(steady, {2, 3, 4}, 0.5, 0.20), threeRepeats, {}},
      {"a lone faint onset", steady, {{3.1, 0.30}}, defaults, {}},
      {"a lone strong onset", steady, {{3.1, 0.80}}, defaults, {3.1}},
      {"a lone faint onset, no figure asked for", steady, {{3.1, 0.30}}, noFigures, {3.1}},
      {"before the first beat there is no beat to repeat in", steady, {{0.4, 0.30}}, defaults, {0.4}},
      {"repeats must be alike in strength", steady, unlike, defaults, {2.25, 2.75, 3.75, 4.25}},
      {"onsets that keep no place in the beat", steady, offTheGrid, defaults, {}},
      {"a figure as the beats slow", slowing, Figure(slowing, {0, 1, 2, 3, 4, 5, 6}, 0.5, 0.20), defaults,
       Times(Figure(slowing, {0, 1, 2, 3, 4, 5, 6}, 0.5, 0.20))},
  };
  for (const Case& c : cases) EXPECT_EQ(Times(HeardOnsets::Select(c.onsets, c.beats, c.settings)), c.kept) << c.what;
}

}  // namespace
