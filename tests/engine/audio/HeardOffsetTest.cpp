// The player's calibrated offset on the heard clock: a playing player is heard that much later
// than the device plays it, while what is scheduled on the song keeps to the song's samples.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::Constant;
using audiotest::Headless;

constexpr int kRate = 48000;

TEST(HeardOffset, HoldsAPlayingSongBackAndNothingElse) {
  Headless headless(kRate);
  auto song = headless.audio.CreatePlayer("song");
  song->SetClip(Constant(0.0f, 10.0, kRate));
  headless.audio.SetHeardOffset(0.06);
  song->Play();
  EXPECT_EQ(song->Position(), 0.0) << "never before the start";
  headless.Advance(1.0);
  EXPECT_NEAR(song->Position(), 0.94, 1e-9);
  song->SetPosition(3.0);  // asked, not yet played: the same clock
  EXPECT_NEAR(song->Position(), 2.94, 1e-9);
  headless.Advance(0.5);
  EXPECT_NEAR(song->Position(), 3.44, 1e-9);
  headless.audio.SetHeardOffset(-0.02);  // sound heard ahead of the picture
  EXPECT_NEAR(song->Position(), 3.52, 1e-9);
  // A paused song stands where it was left: no one is hearing it move.
  song->Pause();
  headless.Advance(0.1);
  EXPECT_NEAR(song->Position(), 3.5, 1e-9);
}

TEST(HeardOffset, LeavesScheduledSoundsOnTheSongsOwnSamples) {
  // The ball lands when the song is heard at t; its sound goes with the song's sample at t.
  for (const double offset : {0.0, 0.08}) {
    SCOPED_TRACE(offset);
    Headless headless(kRate);
    auto song = headless.audio.CreatePlayer("song"), effects = headless.audio.CreatePlayer("effects");
    song->SetClip(Constant(0.0f, 10.0, kRate));
    headless.audio.SetHeardOffset(offset);
    song->Play();
    headless.Advance(0.5);
    effects->PlayOneShotAt(Constant(0.5f, 0.2, kRate), *song, 0.75);
    const std::vector<float> out = headless.Record(1.0);
    std::size_t first = 0;
    while (first < out.size() && out[first] == 0.0f) first += 2;
    EXPECT_EQ(first / 2, 12000u);
  }
}

}  // namespace
