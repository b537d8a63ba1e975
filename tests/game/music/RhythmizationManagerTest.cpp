/*
 * Steps a match through songs with chosen onset times and checks how the rhythm manager consumes
 * the onsets, moves the audio, launches the first ball and reports its position. Settings in
 * gameData and frameSeconds are changed before LoadMatch, then StartSong begins the song and
 * WalkTo runs frames until a given number of onsets is consumed. At most one onset is consumed per
 * step, so a step's clock reading and the count of consumed onsets together fix what must have
 * happened.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "match/EventsProvider.h"
#include "services/GlobalInfos.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

// The song clock here reads in whole 1/64 s steps from the song's start, so "the first step at
// or past t" is exact.
class RhythmizationManagerTest : public MatchSceneTest {
 protected:
  // The beat is the number of onsets consumed so far, held as a float. It is a whole number, so
  // the tests may compare it exactly.
  float beat() const { return rhythm().GetCurrentBeat(); }
  // The default limit is 7680 frames, two minutes of game time at 1/64 s per frame.
  void WalkTo(float onsets, int maxFrames = 64 * 120) {
    RunUntil([&] { return beat() >= onsets; }, maxFrames);
  }
  // Each onset is computed from `first` rather than from the one before, so rounding errors do not
  // add up. Evenly(3, 0.5, 0.05) gives 0.5, 0.55 and 0.6.
  static std::vector<float> Evenly(int count, float first, float gap) {
    std::vector<float> onsets;
    for (int i = 0; i < count; ++i) onsets.push_back(first + gap * static_cast<float>(i));
    return onsets;
  }
};

// The step at 128/64 = 2.0 s comes before both early onsets, and the one at 129/64 = 2.015625 s is
// past 2.001 and 2.006 alike. The first is taken there and the second has to wait one frame.
TEST_F(RhythmizationManagerTest, ConsumesAtMostOneOnsetPerFixedStep) {
  LoadMatch();
  StartSong(MakeSong("Pair", {2.001f, 2.006f, 3.0f}, 4.0));
  engine::LogCapture log;
  WalkTo(1);
  EXPECT_EQ(beat(), 1.0f) << "both were due in this step";
  EXPECT_EQ(rhythm().GetCurrentTime(), 2.015625f);
  EXPECT_EQ(log.Count("ONSET ACTION"), 1);
  RunFrames(1);
  EXPECT_EQ(beat(), 2.0f);
  EXPECT_EQ(log.Count("ONSET ACTION"), 2);
}

struct SeekCase {
  float firstOnset;
  float musicDelay;
  double expectedAudio;
};
void PrintTo(const SeekCase& c, std::ostream* out) {
  *out << "first onset " << c.firstOnset << " s, music delay " << c.musicDelay << " s";
}

class FirstOnsetSeekTest : public RhythmizationManagerTest, public ::testing::WithParamInterface<SeekCase> {};

// The expected position is the clock at the first onset minus the music delay, but not below 0:
// 3.0 - 2.3 gives 0.7, while 1.0 - 2.3 is negative and gives 0. The first onsets used lie exactly
// on a 1/64 s step, so the clock equals the onset when it is consumed.
TEST_P(FirstOnsetSeekTest, MovesTheAudioToTheSongClockMinusTheMusicDelay) {
  const SeekCase& c = GetParam();
  gameData.musicDelayAtStart = c.musicDelay;
  LoadMatch();
  StartSong(MakeSong("Seek", {c.firstOnset, c.firstOnset + 2.0f}, 8.0));
  WalkTo(1);
  EXPECT_NEAR(audioPosition(), c.expectedAudio, 1e-5);
  RunFrames(64);
  EXPECT_NEAR(audioPosition(), c.expectedAudio + 1.0, 1e-5) << "and plays on from there";
}

INSTANTIATE_TEST_SUITE_P(RhythmSeeks, FirstOnsetSeekTest,
                         ::testing::Values(SeekCase{3.0f, 2.3f, 0.7},  // the walk runs 2.3 s ahead
                                           SeekCase{0.5f, 0.25f, 0.25},
                                           SeekCase{1.0f, 2.3f, 0.0}));  // before the song: its start

struct LaunchCase {
  const char* name;
  std::vector<float> onsets;
  float serveDelay;
  bool withChroma;
  // Zero-based position of the onset in `onsets`, so 1 means the second one.
  int launchOnset;  // -1: no launch
  float launchClock;
};
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class FirstLaunchTest : public RhythmizationManagerTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(FirstLaunchTest, LaunchesOnTheFirstOnsetStrictlyPastTheServeDelay) {
  const LaunchCase& c = GetParam();
  gameData.serveDelay = c.serveDelay;
  LoadMatch();
  StartSong(MakeSong("Serve", c.onsets, 4.0, c.withChroma));
  // The walk goes through the last onset, so the single launch expected below also shows that a
  // later onset, such as the one at 2.0 s, adds no second ball.
  WalkTo(static_cast<float>(c.onsets.size()));
  if (c.launchOnset < 0) {
    EXPECT_TRUE(spawner().launches.empty());
    return;
  }
  ASSERT_EQ(spawner().launches.size(), 1u);
  EXPECT_EQ(spawner().launches[0].onset, static_cast<float>(c.launchOnset)) << "the consumed onset";
  EXPECT_EQ(spawner().launches[0].songClock, c.launchClock);
  EXPECT_FALSE(rhythm().IsSpawningForFirstTime());
}

// Launch clocks are the first 1/64 s step at or past the onset: 1.6 s is reached at 103/64 =
// 1.609375 and 0.2 s at 13/64 = 0.203125. In the second case 0.08 s is consumed at 6/64 = 0.09375,
// still inside the first tenth of a second.
INSTANTIATE_TEST_SUITE_P(RhythmLaunches, FirstLaunchTest,
                         ::testing::Values(
        // 1.49 is consumed at clock 1.5, equal to the serve delay: not past it.
                             LaunchCase{"ClockEqualToTheServeDelay", {1.49f, 1.6f, 2.0f}, 1.5f, true, 1, 1.609375f},
        // Past a serve delay of 0.05 but not more than 0.1 s into the song.
                             LaunchCase{"WithinTheFirstTenthOfASecond", {0.08f, 0.2f}, 0.05f, true, 1, 0.203125f},
                             LaunchCase{"NoChromaRecord", {1.49f, 1.6f, 2.0f}, 1.5f, false, -1, 0.0f}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(RhythmizationManagerTest, FlightSearchMeasuresFromTheAudioPositionWithAStrictMinimum) {
  LoadMatch();
  StartSong(MakeSong("Search", {2.0f, 3.0f, 3.5f, 4.0f}, 6.0));
  WalkTo(1);
  gsm().PauseWholeGames();
  music().delayedAudioSource->SetPosition(2.5);  // the next onset not yet reached is 0.5 s away

  struct Case {
    float minimum;
    float expected;
  };
  // From 2.5 s the onsets left are 0.5, 1.0 and 1.5 s away. A minimum of 0.5 skips the onset at
  // exactly that distance and gives 1.0. A minimum of 1.5 leaves none, which is answered with 999.
  for (const Case& c : {Case{0.49f, 0.5f}, Case{0.5f, 1.0f}, Case{1.0f, 1.5f}, Case{1.5f, 999.0f}}) {
    EXPECT_EQ(rhythm().GetAnimationTimeToNextDesiredBall(c.minimum), c.expected) << "minimum " << c.minimum;
    EXPECT_EQ(rhythm().GetAnimationTimeBasedOnZepContent(c.minimum), c.expected) << "minimum " << c.minimum;
  }

  gsm().UnpauseWholeGame();
  WalkTo(4);
  // By distance alone, a minimum of -100 would admit every onset of this song, so the answer 999
  // shows that consumed onsets are left out whatever the minimum.
  for (float minimum : {0.0f, -100.0f})
    EXPECT_EQ(rhythm().GetAnimationTimeToNextDesiredBall(minimum), 999.0f) << "nothing left past the walk";
}

struct PositionCase {
  int onsets;
  int passed;
  float progress;
  bool lastOnsets;
};
void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.passed << " of " << c.onsets << " onsets"; }

class WalkPositionTest : public RhythmizationManagerTest, public ::testing::WithParamInterface<PositionCase> {};

// Progress is consumed onsets over all onsets, so 6 of 10 is 0.6. The last-onsets flag goes by how
// many remain: four left is false, three left is true.
TEST_P(WalkPositionTest, ProgressAndTheLastOnsetsFollowTheWalk) {
  const PositionCase& c = GetParam();
  LoadMatch();
  // The gap of 0.05 s is wider than a 1/64 s step, so onsets never pile up and the walk can stop
  // at exactly the count asked for.
  StartSong(MakeSong("Walk", Evenly(c.onsets, 0.5f, 0.05f), 1.0));
  HubListener<float> progress(EventsProvider::onGameProgress);
  WalkTo(static_cast<float>(c.passed));
  ASSERT_EQ(beat(), static_cast<float>(c.passed));
  EXPECT_EQ(rhythm().GetProgress(), c.progress);
  EXPECT_EQ(rhythm().OnLastBeatSeatTrueOnsetsId(), c.lastOnsets);
  EXPECT_TRUE(progress.heard.empty()) << "published only when asked";
  rhythm().UpdateProgress();
  ASSERT_EQ(progress.heard.size(), 1u);
  EXPECT_EQ(std::get<0>(progress.heard[0]), c.progress);
}

INSTANTIATE_TEST_SUITE_P(RhythmPositions, WalkPositionTest,
                         ::testing::Values(PositionCase{10, 6, 0.6f, false}, PositionCase{10, 7, 0.7f, true},
                                           PositionCase{100, 25, 0.25f, false}));

// The onsets stand at whole seconds from 1 to 59. At 30 s the walk is held for ten seconds of game
// time. If those counted, the clock would read 40 after the resume instead of 30.
TEST_F(RhythmizationManagerTest, PauseStopsTheWalkAndResumeLeavesOutThePausedTime) {
  LoadMatch();
  StartSong(MakeSong("Long", Evenly(59, 1.0f, 1.0f), 2.0));
  RunUntil([&] { return rhythm().GetCurrentTime() >= 30.0f; }, 64 * 31);
  ASSERT_EQ(rhythm().GetCurrentTime(), 30.0f);
  const float passed = beat();
  rhythm().PauseSpawner();
  RunFrames(10 * 64);
  EXPECT_EQ(beat(), passed);
  EXPECT_EQ(rhythm().GetCurrentTime(), 30.0f);

  rhythm().UnpauseGame();
  // The clock is set up again after the resume and before any frame runs, and it must then read
  // the same 30 s as at the pause.
  rhythm().SetupCurrentTime();
  EXPECT_EQ(rhythm().GetCurrentTime(), 30.0f);
  // The next onset is one second away, 64 frames, so a limit of 65 leaves no room for a late walk.
  RunUntil([&] { return beat() > passed; }, 65);
  EXPECT_EQ(rhythm().GetCurrentTime(), 31.0f) << "the next onset at 31 s of song time";
}

TEST_F(RhythmizationManagerTest, AnalyticsGetTheSongClockAndTheOnsetTimeCutToWholeSeconds) {
  frameSeconds = 0.02;
  LoadMatch();
  // The walk lags: the onset at 12.95 s is the fourth one due and is handled three steps late.
  StartSong(MakeSong("Late", {12.941f, 12.942f, 12.943f, 12.95f, 14.0f}, 2.0));
  // All four early onsets are due at the 12.96 s step, but one is taken per step: 12.96, 12.98,
  // 13.00, 13.02. The fourth therefore has clock 13.02, cut to 13, onset time 12.95, cut to 12,
  // and zero-based position 3. The limit is 15 s at 50 frames per second.
  WalkTo(4, 50 * 15);
  EXPECT_NEAR(rhythm().GetCurrentTime(), 13.02f, 1e-4);
  EXPECT_EQ(GlobalInfos::playTime, 13);
  EXPECT_EQ(GlobalInfos::playtime_midi, 12);
  EXPECT_EQ(GlobalInfos::note_midi, 3);
}

TEST_F(RhythmizationManagerTest, StrengthWindowIsAveragedTwoAndAHalfSecondsLater) {
  LoadMatch();
  // The only onset lies at 20 s, so no onset is consumed during the 2.5 s that are measured.
  StartSong(MakeSong("Strong", {20.0f}, 1.0));
  auto& r = rhythm();
  r.savedStrengths = {1.0f};
  r.StartRoutine(r.UpdateDifferenceInStrength(3.0f));
  // The new strength is appended at once, before the routine's wait. After 160 frames, exactly 2.5
  // s, the average of 1 and 3 is taken and the oldest entry is dropped, which leaves {3}.
  EXPECT_EQ(r.savedStrengths, (std::vector<float>{1.0f, 3.0f}));
  RunFrames(159);  // 2.484 s
  EXPECT_TRUE(r.CanSpawn()) << "average still 0";
  RunFrames(1);
  EXPECT_EQ(r.savedStrengths, (std::vector<float>{3.0f}));
  // The average is now 2: an onset of strength 1 is below 2 x 0.7.
  EXPECT_FALSE(r.CanSpawn());
  // The limit is now 2 x 0.5 = 1. The onset's strength equals it and is let through, so only a
  // strength below the limit is held back.
  r.strengthThreshold = 0.5f;
  EXPECT_TRUE(r.CanSpawn());
}

}  // namespace
}  // namespace testing_match
