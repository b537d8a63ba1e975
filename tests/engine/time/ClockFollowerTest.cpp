#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace {

using Reading = engine::ClockFollower::Reading;

constexpr double kFrame = 1.0 / 60.0;
const int kSong = 0;  // its address stands for the one song of these cases

// A song on a scripted device: what its heard clock reports `t` real seconds after it started.
struct FollowCase {
  std::string name;
  std::function<Reading(double t)> heard;
  int largeCorrections;  // log lines expected
  double settledBy;      // from this real time on, every frame is normal play
  double tolerance = 0.001;
  double period = 0.0;  // a looping song's length
};

Reading Playing(double heard, std::uint64_t epoch = 0) { return {true, heard, &kSong, epoch}; }

class FollowedGameClock : public testing::TestWithParam<FollowCase> {};

// Ten seconds of frames at 60 per second, with game time following the scripted song. The
// distance between game time and the song taken as it started (or as the game last moved it)
// must be kept, without a jump in normal play.
TEST_P(FollowedGameClock, KeepsItsDistanceToTheHeardSongWithoutJumpsInNormalPlay) {
  const FollowCase& c = GetParam();
  engine::LogCapture log;
  engine::Time time;
  double real = 0.0;
  Reading last;
  time.FollowClock([&] { return last = c.heard(real); });
  double kept = 0.0, largestStep = 0.0, movedAt = 0.0;
  Reading before;
  for (int frame = 0; frame < 600; ++frame) {
    real += kFrame;
    time.AdvanceFrame(kFrame);
    ASSERT_GE(time.deltaTime(), 0.0) << "game time ran backwards at frame " << frame;
    if (last.running && (!before.running || last.epoch != before.epoch)) movedAt = real;
    // The distance is taken over the first moments after a move; the last of them counts.
    if (last.running && real - movedAt < engine::ClockFollower::kSettleSeconds) kept = time.time() - last.heard;
    before = last;
    if (real > c.settledBy) largestStep = std::max(largestStep, std::abs(time.deltaTime() - kFrame));
  }
  ASSERT_TRUE(last.running);
  const double drift = time.time() - last.heard - kept;
  EXPECT_NEAR(c.period > 0.0 ? std::remainder(drift, c.period) : drift, 0.0, c.tolerance);
  EXPECT_LT(largestStep, 0.002) << "a frame's game delta moved more than 2 ms off real time in normal play";
  int large = 0;
  for (const auto& line : log.Lines()) large += line.find("AUDIO: game clock") != std::string::npos;
  EXPECT_EQ(large, c.largeCorrections);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, FollowedGameClock,
    testing::Values(FollowCase{"OnTime", [](double s) { return Playing(s); }, 0, 0.0},
                    FollowCase{"StartedLateBy1400ms", [](double s) { return Playing(std::max(0.0, s - 1.4)); }, 1, 1.6},
                    FollowCase{"RunsOnePercentFast", [](double s) { return Playing(1.01 * s); }, 0, 0.0},
                    FollowCase{"RunsOnePercentSlow", [](double s) { return Playing(0.99 * s); }, 0, 0.0},
                    FollowCase{"JittersByTwoMilliseconds",
                               [](double s) { return Playing(s + 0.002 * std::sin(s * 97.0)); }, 0, 0.0, 0.003},
                    FollowCase{"PausedAndResumed",
                               [](double s) {
                                 return s < 3.0 ? Playing(s) : s < 4.0 ? Reading{} : Playing(3.0 + s - 4.0, 2);
                               },
                               0, 0.0},
                    FollowCase{"SeekedByTheGame",
                               [](double s) { return s < 3.0 ? Playing(s) : Playing(10.0 + s - 3.0, 1); }, 0, 0.0},
                    FollowCase{"StalledForHalfASecond",
                               [](double s) { return Playing(s < 3.0   ? s
                                                             : s < 3.5 ? 3.0
                                                                       : s - 0.5); }, 1, 3.6},
                    FollowCase{"JumpedAheadUnasked", [](double s) { return Playing(s < 3.0 ? s : s + 0.2); }, 1, 3.05},
                    FollowCase{"LoopsEveryFourSecondsAndAHalf",
                               [](double s) {
                                 Reading r = Playing(std::fmod(s, 4.5));
                                 r.period = 4.5;
                                 return r;
                               },
                               0, 0.0, 0.001, 4.5}),
    [](const testing::TestParamInfo<FollowCase>& param) { return param.param.name; });

TEST(FollowedGameClock, StandsStillWithTheTimeScaleAndFollowsNothingOnceLetGo) {
  engine::Time time;
  double real = 0.0;
  time.FollowClock([&] { return Playing(2.0 * real); });  // twice as fast: followed only while set
  time.SetTimeScale(0.0);
  for (int frame = 0; frame < 30; ++frame, real += kFrame) time.AdvanceFrame(kFrame);
  EXPECT_EQ(time.time(), 0.0);
  time.SetTimeScale(1.0);
  time.FollowClock(nullptr);
  for (int frame = 0; frame < 30; ++frame, real += kFrame) time.AdvanceFrame(kFrame);
  EXPECT_NEAR(time.time(), 0.5, 1e-12);
}

}  // namespace
