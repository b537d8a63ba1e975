#include "engine/audio/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace {

// SDL's dummy driver runs real callbacks on its own thread without a sound card.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

TEST_F(SdlAudioDeviceTest, PlaysThroughTheCallbackThreadAndReportsItsBufferAsLatency) {
  engine::AudioConfiguration config;
  config.sampleRate = 48000;
  config.bufferFrames = 512;
  engine::AudioSystem audio(config, &engine::SdlAudioDevice::Open);
  ASSERT_EQ(audio.Device().Name().substr(0, 4), "sdl:");
  EXPECT_TRUE(audio.Device().IsRealTime());
  EXPECT_NEAR(audio.Device().LatencySeconds(), 512.0 / audio.Device().SampleRate(), 1e-9);

  std::vector<float> tone(2 * 48000 * 2, 0.25f);
  auto player = audio.CreatePlayer("music");
  player->SetClip(engine::AudioClip::FromSamples(tone, 2, 48000, "tone"));
  player->Play();
  // The position is the sample being heard: it moves on by itself, never backwards.
  double last = player->Position();
  bool advanced = false;
  for (int i = 0; i < 200 && !advanced; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio.OnClocksAdvanced(0.005);
    const double now = player->Position();
    EXPECT_GE(now, last - 1e-9);
    advanced = now > 0.05;
    last = now;
  }
  EXPECT_TRUE(advanced) << "position stayed at " << last;
}

// Waits (up to two seconds of wall time) until the player's heard position passes `beyond`.
bool PlaysPast(engine::AudioSystem& audio, const engine::AudioPlayer& player, double beyond) {
  for (int i = 0; i < 400; ++i) {
    if (player.Position() > beyond) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio.OnClocksAdvanced(0.005);
  }
  return false;
}

// The spectrum analyzer reopens the output at another rate while the song is under way: the
// song goes on from where it was heard, moved on only by the time the reopening took.
TEST_F(SdlAudioDeviceTest, ResetToAnotherRateNeitherStopsNorShiftsThePlayingSong) {
  engine::AudioSystem audio({.sampleRate = 48000, .bufferFrames = 512}, &engine::SdlAudioDevice::Open);
  ASSERT_EQ(audio.Device().Name().substr(0, 4), "sdl:");
  auto song = audio.CreatePlayer("music");
  song->SetClip(engine::AudioClip::FromSamples(std::vector<float>(2 * 44100 * 20, 0.25f), 2, 44100, "song"));
  song->Play();
  ASSERT_TRUE(PlaysPast(audio, *song, 0.1));

  const double before = song->Position();
  const double askedAt = engine::Mixer::MonotonicSeconds();
  ASSERT_TRUE(audio.Reset({.sampleRate = 56000, .bufferFrames = 512}));
  const double after = song->Position();
  const double waited = engine::Mixer::MonotonicSeconds() - askedAt;
  EXPECT_EQ(audio.Device().SampleRate(), audio.GetConfiguration().sampleRate);
  EXPECT_TRUE(song->IsPlaying());
  EXPECT_GE(after, before - 1e-3) << "the song went back";
  EXPECT_LE(after, before + waited + 2 * audio.Device().LatencySeconds()) << "the song jumped ahead";
  EXPECT_TRUE(PlaysPast(audio, *song, after + 0.1)) << "the song stood still at " << song->Position();
}

TEST_F(SdlAudioDeviceTest, WithoutAnyOutputTheGameRunsSilentWithOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::LogCapture log;
  engine::AudioSystem audio({}, &engine::SdlAudioDevice::Open);
  EXPECT_FALSE(audio.Device().IsRealTime());
  EXPECT_EQ(log.Warnings().size(), 1u);
  EXPECT_TRUE(log.Contains("no-such-driver")) << "the reason is logged beside the warning";
  EXPECT_FALSE(log.Contains("not available")) << "in the game's words, not SDL's";
}

// SDL's sentences stay out of what the player reads; the system's reason in them is kept.
TEST(SdlAudioDeviceProblem, KeepsTheSystemsReasonAndDropsSdlsWords) {
  struct Case {
    const char* sdl;
    const char* said;
  };
  const Case cases[] = {
      {"ALSA: Couldn't open audio device: No such file or directory",
       "the sound card would not open (No such file or directory)"},
      {"Couldn't open /dev/dsp: Permission denied", "the sound card would not open (Permission denied)"},
      {"No available audio device", "the sound card would not open"},
      {"Device or resource busy", "the sound card would not open (Device or resource busy)"},
      {"Driver not loaded: Unknown error 999", "the sound card would not open"},
      {"", "the sound card would not open"},
      {nullptr, "the sound card would not open"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::SdlAudioDevice::Problem("the sound card would not open", c.sdl), c.said)
        << (c.sdl ? c.sdl : "null");
}

}  // namespace
