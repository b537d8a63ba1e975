/*
 * Tests what a game sees of an AudioPlayer: its position, its states, its volume, its one-shots
 * and how long its clips live. A virtual device renders only when the test advances or records, so
 * each call can be followed by an exact stretch of sound. Positions must be right as soon as a
 * call returns, even though the mixer takes the change up only when it next renders. Constant
 * clips turn mixing into plain sums that can be compared sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/Limiter.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::Constant;
using audiotest::Headless;
using audiotest::Sine;

constexpr double kFrame = 1.0 / 60.0;

class PlayerClock : public testing::TestWithParam<int> {};

TEST_P(PlayerClock, PositionMatchesTheEngineClockEveryFrameAndStandsStillWhilePaused) {
  const int rate = GetParam();
  Headless headless(rate);
  // The test runs for nearly 187 s; at 56000 Hz in stereo the captured floats would take about 84
  // MB.
  headless.Device().SetCapture(false);
  auto player = headless.audio.CreatePlayer();
  // Long enough for all that is played: 10000 and 600 steps make about 176.7 s, so the clip never
  // reaches its end.
  player->SetClip(Constant(0.1f, 180.0, 8000));  // its own rate: every output rate resamples it
  player->Play();

  double clock = 0.0;
  // Works from the total time, not step by step, so rounding never adds up. At 56000 Hz a step is
  // 933.33 frames, and the totals due are 933, 1867 and 2800. The position must match the rounded
  // frame counts, counted from `playedSince` on top of `playedBefore`.
  auto expectInStep = [&](double playedSince, double playedBefore) {
    const std::int64_t due = std::llround(clock * rate);
    ASSERT_EQ(headless.Device().RenderedFrames(), due);
    const double played = static_cast<double>(due - std::llround(playedSince * rate)) / rate;
    ASSERT_NEAR(player->Position(), playedBefore + played, 1e-12) << "at " << clock << " s";
  };
  for (int frame = 0; frame < 10000; ++frame) {
    clock += kFrame;
    headless.Advance(kFrame);
    expectInStep(0.0, 0.0);
  }

  player->Pause();
  const double paused = player->Position();
  for (int frame = 0; frame < 600; ++frame) {
    clock += kFrame;
    headless.Advance(kFrame);
    // Exact equality: while paused the position may not move even by a rounding error, though the
    // device goes on rendering.
    ASSERT_EQ(player->Position(), paused);
    ASSERT_TRUE(player->IsPaused());
  }

  player->Resume();
  // Play time is counted from here on, so the 10 s of pause must not appear in the position.
  const double resumedAt = clock;
  for (int frame = 0; frame < 600; ++frame) {
    clock += kFrame;
    headless.Advance(kFrame);
    expectInStep(resumedAt, paused);
  }
}

INSTANTIATE_TEST_SUITE_P(OutputRates, PlayerClock, testing::Values(48000, 44100, 56000),
                         [](const testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Hz"; });

// SeekName uses these values as indexes into its list of names, so the two must keep the same
// order.
enum class State { Stopped, Paused, Playing };

struct SeekCase {
  double target;
  double expected;
};

class PlayerSeek : public testing::TestWithParam<std::tuple<State, SeekCase>> {};

// Test names allow no signs or dots, so targets are given in hundredths: -1.0 becomes minus100cs
// and 1.25 becomes 125cs.
std::string SeekName(const testing::TestParamInfo<PlayerSeek::ParamType>& info) {
  const char* const states[] = {"Stopped", "Paused", "Playing"};
  const double target = std::get<1>(info.param).target;
  const std::string name = std::string(states[static_cast<int>(std::get<0>(info.param))]) + "_to_";
  // Handled first, because rounding NaN to an integer has no defined value.
  if (std::isnan(target)) return name + "NaN";
  return name + (target < 0 ? "minus" : "") + std::to_string(std::lround(std::abs(target) * 100)) + "cs";
}

TEST_P(PlayerSeek, ReadAfterSeekGivesTheClampedTargetInEveryState) {
  const auto [state, c] = GetParam();
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Constant(0.1f, 2.0, 48000));
  if (state != State::Stopped) player->Play();
  // Gives the playing and paused cases a position of 0.5 s to seek away from; the stopped one
  // stays at 0.
  headless.Advance(0.5);
  if (state == State::Paused) player->Pause();

  player->SetPosition(c.target);
  EXPECT_EQ(player->Position(), c.expected);  // before the device has seen the seek

  headless.Advance(0.25);
  // A seek to 1.25 reads 1.5 after 0.25 s of play. A seek to 2.0 or 7.0 lands on the clip's end,
  // where play stops at once, so the position stays 2.0.
  const double moved = state == State::Playing ? std::min(c.expected + 0.25, 2.0) : c.expected;
  EXPECT_NEAR(player->Position(), moved, 1e-9);
  EXPECT_EQ(player->IsPlaying(), state == State::Playing && c.expected + 0.25 < 2.0);
}

// Three states by six targets make 18 tests; NaN is expected to be taken as 0.
INSTANTIATE_TEST_SUITE_P(Targets, PlayerSeek,
                         testing::Combine(testing::Values(State::Stopped, State::Paused, State::Playing),
                                          testing::Values(SeekCase{-1.0, 0.0}, SeekCase{0.0, 0.0}, SeekCase{1.25, 1.25},
                                                          SeekCase{2.0, 2.0}, SeekCase{7.0, 2.0}, SeekCase{NAN, 0.0})),
                         SeekName);
TEST(AudioPlayer, PauseStopAndPlayKeepOrResetThePosition) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Constant(0.1f, 2.0, 48000));
  // One call, the seconds that follow it, and what must then be true. Each row starts from the
  // state the row above left, so the order matters.
  struct Step {
    void (engine::AudioPlayer::*action)();
    double advance;
    double position;
    bool playing;
  };
  const Step steps[] = {
      {&engine::AudioPlayer::Play, 0.5, 0.5, true},
      {&engine::AudioPlayer::Pause, 0.5, 0.5, false},
      {&engine::AudioPlayer::Play, 0.25, 0.75, true},    // Play after Pause continues
      {&engine::AudioPlayer::Pause, 0.1, 0.75, false},
      {&engine::AudioPlayer::Resume, 0.25, 1.0, true},
      {&engine::AudioPlayer::Play, 0.25, 1.25, true},    // already playing: no restart
      {&engine::AudioPlayer::Stop, 0.5, 0.0, false},
      {&engine::AudioPlayer::Resume, 0.5, 0.0, false},   // only a paused player resumes
      {&engine::AudioPlayer::Play, 0.25, 0.25, true},    // Play after Stop starts at 0
      {&engine::AudioPlayer::Play, 2.0, 2.0, false},     // runs off the end and stops there
      {&engine::AudioPlayer::Play, 0.5, 0.5, true},      // and plays again from the start
  };
  for (const Step& step : steps) {
    (player.get()->*step.action)();
    headless.Advance(step.advance);
    // The loop takes each row by reference, so its address gives the row number for the message.
    EXPECT_NEAR(player->Position(), step.position, 1e-9) << "step " << (&step - steps);
    EXPECT_EQ(player->IsPlaying(), step.playing) << "step " << (&step - steps);
  }

  player->Stop();
  player->SetPosition(1.5);  // set while stopped, then played from there
  player->Play();
  headless.Advance(0.25);
  EXPECT_NEAR(player->Position(), 1.75, 1e-9);

  player->SetLoop(true);
  // From 1.75 s, another 0.5 s would reach 2.25; less the 2.0 s of the clip, that leaves 0.25.
  headless.Advance(0.5);  // wraps past the end
  EXPECT_NEAR(player->Position(), 0.25, 1e-9);
  EXPECT_TRUE(player->IsPlaying());
}

struct VolumeCase {
  float volume;
  float output;
};

class PlayerVolume : public testing::TestWithParam<VolumeCase> {};

// The clip is a constant 0.5, so the output divided by 0.5 is the gain in use: 6.0 and 2.0 sound
// the same as 1.0, and -3.0 is silent. Volume() still returns the number that was set.
TEST_P(PlayerVolume, IsStoredAsGivenAndClampedAtOutput) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Constant(0.5f, 1.0, 48000));
  player->SetVolume(GetParam().volume);
  player->Play();
  EXPECT_EQ(player->Volume(), GetParam().volume);
  const auto out = headless.Record(0.1);
  ASSERT_EQ(out.size(), 2u * 4800u);
  for (float sample : out) ASSERT_FLOAT_EQ(sample, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Volumes, PlayerVolume,
                         testing::Values(VolumeCase{6.0f, 0.5f}, VolumeCase{2.0f, 0.5f}, VolumeCase{1.0f, 0.5f},
                                         VolumeCase{0.5f, 0.25f}, VolumeCase{0.0f, 0.0f}, VolumeCase{-3.0f, 0.0f}),
                         [](const testing::TestParamInfo<VolumeCase>& p) {
                           const float v = p.param.volume;
                           // Tenths keep the dot out of the name: 0.5 becomes 5tenths and -3.0
                           // becomes minus30tenths.
                           return std::string(v < 0 ? "minus" : "") + std::to_string(std::lround(std::abs(v) * 10)) +
                                  "tenths";
                         });

TEST(AudioPlayer, LoudPlayersTogetherAreHeldAtTheMasterBussCeiling) {
  Headless headless;
  auto a = headless.audio.CreatePlayer(), b = headless.audio.CreatePlayer();
  for (auto* p : {a.get(), b.get()}) {
    p->SetClip(Constant(0.8f, 1.0, 48000));
    p->Play();
  }
  // The sum is 1.6, and every sample must sit at the ceiling, the first included, so not even a
  // short peak gets past the limiter.
  for (float sample : headless.Record(0.05)) ASSERT_EQ(sample, engine::Limiter::kCeiling);
}

TEST(AudioPlayer, OneShotMixesOverTheMusicWithoutChangingIt) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  const auto music = Sine({440.0, 550.0}, 4.0, 48000, 0.3f);
  player->SetClip(music);
  player->SetLoop(true);
  // Sounds as 1.0. It also shows that the one-shot's level is not raised by a volume above 1: its
  // 0.2 at half scale must add exactly 0.1.
  player->SetVolume(6.0f);
  player->Play();
  headless.Advance(0.5);
  // The music's frame at which recording starts: 0.5 s is frame 24000. Clip and output share one
  // rate, so frames match one to one.
  const std::int64_t start = std::llround(player->Position() * 48000);

  player->PlayOneShot(Constant(0.2f, 0.1, 48000), 0.5f);
  const auto out = headless.Record(0.2);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->Clip(), music);
  EXPECT_NEAR(player->Position(), 0.7, 1e-9);
  ASSERT_EQ(out.size(), 2u * 9600u);
  for (std::size_t i = 0; i < 9600; ++i) {
    // The shot lasts 0.1 s, 4800 of the 9600 frames; after that the music must be alone again.
    const float shot = i < 4800 ? 0.1f : 0.0f;
    for (int ch = 0; ch < 2; ++ch)
      ASSERT_NEAR(out[2 * i + static_cast<std::size_t>(ch)],
                  music->sample(start + static_cast<std::int64_t>(i), ch) + shot, 1e-6)
          << "frame " << i;
  }
}

TEST(AudioPlayer, OneShotsSoundWhilePausedAndStopCutsThem) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Constant(0.25f, 4.0, 48000));
  player->Play();
  headless.Advance(0.5);
  player->Pause();

  player->PlayOneShot(Constant(0.125f, 1.0, 48000));
  // Exactly the shot's level: the paused music adds nothing, while the shot still sounds.
  for (float sample : headless.Record(0.1)) ASSERT_EQ(sample, 0.125f);
  EXPECT_NEAR(player->Position(), 0.5, 1e-9);

  // The shot has 0.9 s left to play, so the silence that follows comes from Stop and not from its
  // end.
  player->Stop();
  for (float sample : headless.Record(0.1)) ASSERT_EQ(sample, 0.0f);
}

TEST(AudioPlayer, OneShotsBeyondTheVoiceLimitCutTheOldestWithAWarning) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  engine::LogCapture log;
  // All are asked for before anything is rendered, so eight more than the limit wait together.
  for (int i = 0; i < engine::Mixer::kMaxOneShots + 8; ++i) player->PlayOneShot(Constant(0.01f, 1.0, 48000));
  const auto out = headless.Record(0.05);
  // Only the allowed number may sound, each adding 0.01. The eight that were cut share a single
  // warning.
  for (float sample : out) ASSERT_NEAR(sample, 0.01f * engine::Mixer::kMaxOneShots, 1e-5);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("AUDIO:"), std::string::npos);
}

TEST(AudioPlayer, ClipsStayAliveWhileMixedAndAreFreedOnceHandedBack) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  auto music = Constant(0.25f, 4.0, 48000);
  auto shot = Constant(0.125f, 0.1, 48000);
  // Weak pointers, so that watching the clips does not keep them alive; the moves below give up
  // the test's own references.
  std::weak_ptr<const engine::AudioClip> musicAlive = music, shotAlive = shot;
  player->SetClip(std::move(music));
  player->Play();
  player->PlayOneShot(std::move(shot));

  headless.Advance(0.05);
  EXPECT_FALSE(shotAlive.expired());  // only the mixer holds it now
  // 0.15 s have now passed and the shot lasts 0.1 s. It is freed without any further call on the
  // player.
  headless.Advance(0.1);              // played out
  EXPECT_TRUE(shotAlive.expired());

  // The mixer may still be reading the music, so dropping the player does not free it at once. It
  // goes only after the next rendering, which must already be silent.
  player.reset();  // dropped while playing
  EXPECT_FALSE(musicAlive.expired());
  for (float sample : headless.Record(0.05)) ASSERT_EQ(sample, 0.0f);
  EXPECT_TRUE(musicAlive.expired());
}

TEST(AudioPlayer, SlotOfADroppedPlayerStartsFreshForTheNextOne) {
  Headless headless;
  auto first = headless.audio.CreatePlayer();
  first->SetClip(Constant(0.25f, 4.0, 48000));
  first->SetVolume(0.5f);
  first->Play();
  headless.Advance(1.0);
  first.reset();

  // Made before anything is rendered after the drop, so leftovers of the first player would show:
  // its position of 1.0 s, its playing state or its volume.
  auto second = headless.audio.CreatePlayer();  // may reuse the slot before the device saw the drop
  EXPECT_EQ(second->Position(), 0.0);
  EXPECT_FALSE(second->IsPlaying());
  second->SetClip(Constant(0.5f, 4.0, 48000));
  second->Play();
  // With the old volume of 0.5 still in force this would be 0.25.
  for (float sample : headless.Record(0.05)) ASSERT_EQ(sample, 0.5f);
}

TEST(AudioPlayer, OutlivesItsAudioSystem) {
  std::shared_ptr<engine::AudioPlayer> player;
  {
    Headless headless;
    player = headless.audio.CreatePlayer();
    player->SetClip(Constant(0.25f, 1.0, 48000));
    player->Play();
    headless.Advance(0.25);
  }
  // The audio system is gone, yet the handle still takes calls: the seek is remembered and read
  // back in place of the 0.25 s played before, and the one-shot has nowhere to sound.
  player->SetPosition(0.5);
  player->PlayOneShot(Constant(0.1f, 0.1, 48000));
  EXPECT_EQ(player->Position(), 0.5);
}

}  // namespace
