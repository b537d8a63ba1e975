/*
 * Pins the song clock's arithmetic on a bare engine, without a match scene.
 */
#include "music/RhythmTimeController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(RhythmTimeControllerTest, CountsGameTimeSinceItsZeroAndStandsStillAtTimeScaleZero) {
  engine::Engine engine;
  engine.RunFrames(64, 1.0 / 64);
  RhythmTimeController::SetupSongStartupTime();
  EXPECT_EQ(RhythmTimeController::TimeAtStart(), 1.0f);
  engine.RunFrames(32, 1.0 / 64);
  engine.time().SetTimeScale(0.0);
  engine.RunFrames(64, 1.0 / 64);
  // The zero is at 1.0 s; 32 frames add 0.5 s and the 64 frozen ones add nothing.
  RhythmTimeController::UpdateCurrentTime();
  EXPECT_EQ(RhythmTimeController::CurrentTime(), 0.5f);
  EXPECT_EQ(RhythmTimeController::GetCurrentTime(), 0.5f);
}

}  // namespace
