/*
 * Plays sound through SDL's dummy audio driver and then asks for a driver that does not exist. The
 * first test follows a player's position while the device runs in real time; the second expects a
 * device that is not real-time, and one warning. Each test has its driver set in the environment
 * before the AudioSystem opens the device.
 */
#include "engine/audio/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

namespace {

// SDL's dummy driver runs real callbacks on its own thread without a sound card.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  // Shut down so that the next test's driver name is read afresh.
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

  // Two seconds of stereo at 48000 Hz; the 200 sleeps of 5 ms below come to about one second, so
  // the tone does not run out.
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

TEST_F(SdlAudioDeviceTest, WithoutAnyOutputTheGameRunsSilentWithOneWarning) {
  // Replaces the dummy driver chosen in SetUp.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::LogCapture log;
  engine::AudioSystem audio({}, &engine::SdlAudioDevice::Open);
  EXPECT_FALSE(audio.Device().IsRealTime());
  EXPECT_EQ(log.Warnings().size(), 1u);
  EXPECT_TRUE(log.Contains("no-such-driver")) << "the reason is logged beside the warning";
}

}  // namespace
