#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/TapOffsetAnalysis.h"

namespace {

using Verdict = TapOffsetAnalysis::Verdict;

// Four warm-up taps far off the beat, then `taps`.
std::vector<double> AfterWarmUp(std::vector<double> taps) {
  taps.insert(taps.begin(), {0.31, -0.18, 0.27, 0.22});
  return taps;
}

struct AnalysisCase {
  std::string name;
  std::vector<double> offsets;
  Verdict verdict;
  double offset;  // checked when steady
  int slips;
};

class TapOffsets : public testing::TestWithParam<AnalysisCase> {};

TEST_P(TapOffsets, GiveTheMedianOfTheKeptTapsOrSayWhyNot) {
  const AnalysisCase& c = GetParam();
  const TapOffsetAnalysis::Result result = TapOffsetAnalysis::Analyze(c.offsets);
  EXPECT_EQ(result.verdict, c.verdict);
  EXPECT_EQ(result.slips, c.slips);
  if (c.verdict == Verdict::steady) {
    EXPECT_NEAR(result.offset, c.offset, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tests, TapOffsets,
    testing::Values(
        // The warm-up is left out entirely: with it the median would move.
        AnalysisCase{"WarmUpLeftOut",
                     AfterWarmUp({0.050, 0.046, 0.054, 0.049, 0.051, 0.047, 0.053, 0.050, 0.052, 0.048, 0.050}),
                     Verdict::steady, 0.050, 0},
        // Two slips far out are dropped; an even count takes the mean of the middle two.
        AnalysisCase{"SlipsDropped",
                     AfterWarmUp({0.030, 0.026, 0.034, 0.210, 0.031, 0.029, 0.027, 0.033, -0.150, 0.031, 0.028, 0.032}),
                     Verdict::steady, 0.0305, 2},
        // Taps that agree to the sample are all kept (the deviation has a floor).
        AnalysisCase{"IdenticalTaps", AfterWarmUp(std::vector<double>(10, 0.080)), Verdict::steady, 0.080, 0},
        AnalysisCase{"TooFewAfterTheWarmUp", AfterWarmUp({0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05}), Verdict::tooShort,
                     0.0, 0},
        AnalysisCase{"NoTaps", {}, Verdict::tooShort, 0.0, 0},
        AnalysisCase{"ScatteredTaps",
                     AfterWarmUp({-0.10, 0.12, 0.02, -0.07, 0.15, -0.12, 0.08, 0.00, -0.03, 0.11, -0.09, 0.05}),
                     Verdict::tooUnsteady, 0.0, 0},
        // Steady taps, but a third of them slips: not to be trusted either.
        AnalysisCase{"ManySlips",
                     AfterWarmUp({0.05, 0.05, 0.051, 0.049, 0.05, 0.05, 0.051, 0.049, 0.25, 0.26, -0.2, -0.21}),
                     Verdict::tooUnsteady, 0.0, 4}),
    [](const testing::TestParamInfo<AnalysisCase>& param) { return param.param.name; });

TEST(TapOffsetFromGrid, AnswersTheNearestBeatWithEarlyTapsUpToTheLimit) {
  struct Case {
    double time, expected;
  };
  // Beats every 0.6 s from 0.3; a tap up to 0.2 s ahead answers the coming beat.
  for (const Case& c : {Case{0.35, 0.05}, Case{0.75, -0.15}, Case{0.69, 0.39}, Case{0.3, 0.0}, Case{-0.1, 0.2},
                        Case{12.3 + 0.01, 0.01}}) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(TapOffsetAnalysis::OffsetFromGrid(c.time, 0.3, 0.6, 0.2), c.expected, 1e-9);
  }
}

}  // namespace
