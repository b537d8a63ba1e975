/*
 * Asks for moments of game time in several orders and amounts and checks which are still to come,
 * first on the list alone and then through the Time clock. The first test drains the list by
 * passing the earliest moment until none is left; the second lets frames carry game time past the
 * moments. Both rest on one rule: a moment is done with once game time equals or exceeds it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/time/Time.h"
#include "engine/time/OnTimeMoments.h"

namespace {

using engine::OnTimeMoments;

// What is left, earliest first, taking each moment as game time reaches it.
std::vector<double> Drain(OnTimeMoments& moments) {
  std::vector<double> left;
  while (const auto next = moments.Next()) {
    left.push_back(*next);
    moments.Pass(*next);
  }
  return left;
}

TEST(OnTimeMoments, KeepsTheMomentsToComeEarliestFirst) {
  const struct {
    const char* what;
    std::vector<double> asked;  // at game time 1.0
    double passedTo;
    std::vector<double> left;
  } cases[] = {
      {"none asked", {}, 1.0, {}},
      {"asked in any order", {3.0, 1.5, 2.0}, 1.0, {1.5, 2.0, 3.0}},
      {"at or before the game time asked at: shown already", {0.5, 1.0, 2.0}, 1.0, {2.0}},
      {"asked twice: once", {2.0, 2.0}, 1.0, {2.0}},
      {"reached, or passed, by game time", {1.5, 2.0, 2.5}, 2.0, {2.5}},
      {"more than there is room for: the latest are given up",
       {9.0, 8.0, 7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.5, 1.25},
       1.0,
       {1.25, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}},
      {"full, a later one is not kept",
       {2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0},
       1.0,
       {2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnTimeMoments moments;
    // At most eight moments are kept: 9.0 down to 2.0 fill the list, then 1.5 pushes out 9.0 and
    // 1.25 pushes out 8.0.
    for (double t : c.asked) moments.Ask(t, 1.0);
    moments.Pass(c.passedTo);
    EXPECT_EQ(Drain(moments), c.left);
  }
}

TEST(OnTimeMoments, AFrameThatReachesAMomentShowsIt) {
  // Sums of these deltas are exact in binary.
  engine::Time time;
  time.SetMaximumDeltaTime(1.0);
  time.AdvanceFrame(0.5);
  time.ShowOnTime(0.5625);
  time.ShowOnTime(0.25);  // gone already
  time.ShowOnTime(0.75);
  ASSERT_EQ(time.NextOnTime(), 0.5625);
  time.AdvanceFrame(0.03125);
  EXPECT_EQ(time.NextOnTime(), 0.5625) << "game time 0.53125 has not reached it";
  time.AdvanceFrame(0.03125);
  EXPECT_EQ(time.NextOnTime(), 0.75) << "game time 0.5625 has";
  // 0.5625 + 0.25 is 0.8125, so a frame that steps over 0.75 shows it just as one landing on it
  // does.
  time.AdvanceFrame(0.25);
  EXPECT_FALSE(time.NextOnTime().has_value());
}

}  // namespace
