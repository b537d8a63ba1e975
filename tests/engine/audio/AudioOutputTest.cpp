/*
 * Tests the path from players through the mixer to an output device, and what survives when that
 * device is changed, missing or run from another thread. Most tests use a virtual device that
 * renders only as the test advances the clock, so positions and samples can be checked exactly.
 * CallbackDevice stands in for a sound card that calls the mixer itself and hears it late. An
 * opener passed to AudioSystem chooses the device, and Reset calls on it again. The last tests
 * read back the file that AudioCapture writes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include <sndfile.h>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::Constant;
using audiotest::Headless;
using audiotest::Sine;
using audiotest::TempDir;

// The clip at 44100 Hz and the output at 56000 Hz differ, so every sample here is resampled. A
// position counted in the wrong rate would drift by 56000 / 44100, about 27 percent.
TEST(AudioOutput, ClipOfOneRatePlayedAtAnotherKeepsRealTimeAndPitch) {
  Headless headless(56000);
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Sine({1000.0}, 12.0, 44100, 0.5f));
  player->Play();
  // Sixty steps of 1/60 s bring the clip to 1.0 s before anything is compared.
  for (int frame = 0; frame < 60; ++frame) headless.Advance(1.0 / 60.0);
  EXPECT_NEAR(player->Position(), 1.0, 1e-9);

  const auto out = headless.Record(0.5);  // seconds 1.0 to 1.5 of the clip, at the output rate
  ASSERT_EQ(out.size(), 2u * 28000u);
  for (std::size_t i = 0; i < 28000; ++i) {
    const double t = 1.0 + static_cast<double>(i) / 56000.0;
    // The expected wave is computed from clip time, not from the clip's samples, so a slip in
    // pitch or phase shows as a growing error.
    ASSERT_NEAR(out[2 * i], 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * t), 2e-3) << "frame " << i;
    ASSERT_EQ(out[2 * i + 1], out[2 * i]);  // mono feeds both sides
  }
  // 510 steps are 8.5 s; with the 1.0 s and the recorded 0.5 s before them that makes 10.0 s.
  for (int frame = 0; frame < 510; ++frame) headless.Advance(1.0 / 60.0);
  EXPECT_NEAR(player->Position(), 10.0, 1e-9);
}

TEST(AudioOutput, ResetToANewRateKeepsPlayersClipsAndPositions) {
  Headless headless(48000);
  auto song = headless.audio.CreatePlayer(), paused = headless.audio.CreatePlayer();
  const auto songClip = Constant(0.25f, 10.0, 44100);
  song->SetClip(songClip);
  song->SetVolume(0.5f);
  song->Play();
  paused->SetClip(Constant(0.25f, 10.0, 48000));
  paused->Play();
  // Both play for 0.3 s, then one is paused while the other goes on for 0.7 s, so the reset meets
  // one player at 1.0 s and one at 0.3 s.
  headless.Advance(0.3);
  paused->Pause();
  headless.Advance(0.7);

  engine::LogCapture log;
  ASSERT_TRUE(headless.audio.Reset({.sampleRate = 56000}));
  EXPECT_EQ(headless.audio.GetConfiguration().sampleRate, 56000);
  EXPECT_EQ(headless.audio.Device().SampleRate(), 56000);
  EXPECT_NEAR(song->Position(), 1.0, 1e-9);
  EXPECT_NEAR(paused->Position(), 0.3, 1e-9);
  EXPECT_TRUE(song->IsPlaying());
  EXPECT_TRUE(paused->IsPaused());
  EXPECT_EQ(song->Clip(), songClip);
  EXPECT_EQ(song->Volume(), 0.5f);

  // The device is fetched again after the reset, and capture is switched on for it, before its
  // output is recorded.
  dynamic_cast<engine::VirtualAudioDevice&>(headless.audio.Device()).SetCapture(true);
  const auto out = headless.Record(1.0);
  EXPECT_NEAR(song->Position(), 2.0, 1e-9);
  EXPECT_NEAR(paused->Position(), 0.3, 1e-9);
  ASSERT_EQ(out.size(), 2u * 56000u);
  // 0.25 from the clip times the kept volume of 0.5 gives 0.125; the paused player adds nothing.
  for (float sample : out) ASSERT_FLOAT_EQ(sample, 0.125f);
  EXPECT_TRUE(log.Warnings().empty());

  // A rate of zero is refused: Reset returns false, warns once, and the 56000 Hz output stays in
  // use.
  EXPECT_FALSE(headless.audio.Reset({.sampleRate = 0}));
  EXPECT_EQ(headless.audio.GetConfiguration().sampleRate, 56000);
  EXPECT_EQ(log.Warnings().size(), 1u);
}

// In a process of its own (the warning is the run's): the first failed open warns with the
// device's reason; the resets of later matches and a second audio system say nothing more.
TEST(AudioOutput, NoSoundDeviceIsWarnedOfOncePerRunWithItsReason) {
  // In this style the child process starts the test program anew, so a warning already given by an
  // earlier test cannot hide the one expected here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto noCard = [](const engine::AudioConfiguration&, std::string* problem) {
    *problem = "no sound card was found (No such file or directory)";
    return std::unique_ptr<engine::AudioDevice>();
  };
  // The child prints its whole log with each line in brackets, and the pattern is anchored at both
  // ends, so an extra line fails the match as well as the exit code. The exit code is 0 only when
  // one line was logged and it was a warning.
  EXPECT_EXIT(
      {
        engine::LogCapture log;
        {
          engine::AudioSystem audio({.sampleRate = 48000}, noCard);
          audio.Reset({.sampleRate = 44100});
          audio.Reset({.sampleRate = 48000});
        }
        engine::AudioSystem again({.sampleRate = 48000}, noCard);
        for (const std::string& line : log.Lines()) std::fprintf(stderr, "[%s]\n", line.c_str());
        std::_Exit(log.Warnings().size() == 1 && log.Lines().size() == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0),
      "^\\[AUDIO: device open failed at 48000 Hz, running silent: no sound card was found \\(No such file or "
      "directory\\)\\]\n$");
}

TEST(AudioOutput, DeviceThatFailsToOpenFallsBackToSilenceThatKeepsTime) {
  // Made before the audio system, because the device is opened, and the warning given, in the
  // constructor.
  engine::LogCapture log;
  engine::AudioSystem audio({.sampleRate = 44100},
                            [](const engine::AudioConfiguration&, std::string*) { return nullptr; });
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("AUDIO: device open failed"), std::string::npos);
  EXPECT_EQ(audio.Device().Name(), "silent");
  EXPECT_EQ(audio.GetConfiguration().sampleRate, 44100);

  auto player = audio.CreatePlayer();
  player->SetClip(Constant(0.25f, 4.0, 48000));
  player->Play();
  // Ninety steps of 1/60 s are 1.5 s: the silent device must move players on as a sounding one
  // would.
  for (int frame = 0; frame < 90; ++frame) audio.OnClocksAdvanced(1.0 / 60.0);
  EXPECT_NEAR(player->Position(), 1.5, 1e-9);
}

// An output that calls Render itself, as a sound card's callback would: on demand from the test,
// or continuously from its own thread.
class CallbackDevice final : public engine::AudioDevice {
 public:
  CallbackDevice(double latency, bool ownThread, int rate = 48000)
      : latency_(latency), ownThread_(ownThread), rate_(rate) {}
  // A std::thread destroyed while still joinable ends the program, so the render thread is stopped
  // and joined before the members go.
  ~CallbackDevice() override { Stop(); }
  std::string_view Name() const override { return "callback"; }
  int SampleRate() const override { return rate_; }
  double LatencySeconds() const override { return latency_; }
  bool IsRealTime() const override { return true; }
  // Heard exactly `latency` behind the mixer, unless the test says otherwise.
  double HeardFrames() const override { return heard_ >= 0.0 ? heard_ : rendered_ - latency_ * rate_; }
  void SetHeardFrames(double frames) { heard_ = frames; }
  bool Start(engine::Mixer& mixer) override {
    // Set before the thread starts, since its first callback already uses the mixer.
    mixer_ = &mixer;
    rendered_ = 0;
    if (ownThread_)
      thread_ = std::thread([this] {
        // 256 frames last about 5.3 ms at 48000 Hz, but the pause is only about 0.2 ms, so blocks
        // can come much faster than from a real card and meet the game thread's calls more often.
        while (!quit_.load()) {
          Callback(256);
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
    return true;
  }
  void Stop() override {
    quit_.store(true);
    // Not joinable when the test drives the callbacks itself, or when Stop has already run before
    // the destructor calls it again.
    if (thread_.joinable()) thread_.join();
  }
  // The result refers to the device's own buffer and is overwritten by the next call. It holds
  // interleaved stereo, two floats a frame.
  const std::vector<float>& Callback(int frames) {
    buffer_.resize(2 * static_cast<std::size_t>(frames));  // before the device starts, in a real one
    mixer_->Render(buffer_.data(), frames);
    // Counted only after Render returns, so HeardFrames never includes a block still being mixed.
    rendered_ += frames;
    return buffer_;
  }

 private:
  double latency_;
  bool ownThread_;
  int rate_;
  // Atomic because the render thread adds to it while HeardFrames may be read from the game
  // thread.
  std::atomic<double> rendered_{0};
  // Negative means not set: the heard position is then worked out from the latency. With 4800
  // frames rendered at 48000 Hz and 0.05 s of latency it is 4800 - 2400 = 2400.
  double heard_ = -1.0;
  engine::Mixer* mixer_ = nullptr;
  std::vector<float> buffer_;
  std::thread thread_;
  std::atomic<bool> quit_{false};
};

// The clip's value at each frame is its own time / 10, so a rendered sample tells which moment of
// the clip it came from.
std::shared_ptr<const engine::AudioClip> Ramp(double seconds, int rate) {
  // Rounded, not cut off, so a product that falls just short of a whole number does not lose a
  // frame. Dividing by 10 below keeps clips of up to 10 s within full scale.
  std::vector<float> samples(static_cast<std::size_t>(std::llround(seconds * rate)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(static_cast<double>(i) / rate / 10.0);
  return engine::AudioClip::FromSamples(std::move(samples), 1, rate, "ramp");
}

TEST(AudioOutput, ResetOnARealTimeDeviceGoesOnWhereTheSongWouldBeHeard) {
  // The old output heard 50 ms behind the mix; the new one takes 40 ms to open and hears 20 ms behind.
  struct Made {
    double latency;
    int rate;
  };
  // One entry for each opening, in order: the first for the constructor, the second for the reset.
  std::vector<Made> plan = {{0.05, 48000}, {0.02, 56000}};
  std::vector<CallbackDevice*> devices;
  engine::AudioSystem audio({}, [&](const engine::AudioConfiguration&, std::string*) {
    // Only the reopening is slowed, and this 40 ms is the least the song must move on by.
    if (!devices.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // The number of devices made so far picks the entry, so this has to come before the push
    // below.
    const Made made = plan[devices.size()];
    auto device = std::make_unique<CallbackDevice>(made.latency, false, made.rate);
    // A plain pointer for the test to drive the device with; the audio system owns it, so the
    // first one is not to be used after the reset.
    devices.push_back(device.get());
    return device;
  });
  auto song = audio.CreatePlayer();
  song->SetClip(Ramp(10.0, 44100));
  song->Play();
  // Mixes 4800 frames, 0.1 s, of which the first 0.05 s counts as heard.
  devices[0]->Callback(4800);
  const double before = song->Position();
  const double askedAt = engine::Mixer::MonotonicSeconds();

  ASSERT_TRUE(audio.Reset({.sampleRate = 56000}));
  const double after = song->Position();
  // Read after the position, so it covers at least the time that passed up to that reading and
  // serves as the upper bound.
  const double waited = engine::Mixer::MonotonicSeconds() - askedAt;
  EXPECT_TRUE(song->IsPlaying());
  // Heard on from where it was, by the time the reopening took; not restarted, not frozen.
  EXPECT_GE(after - before, 0.040 - 1e-3);
  EXPECT_LE(after - before, waited + 1e-3);
  // The new device's first sample is what will be heard 20 ms from now.
  const auto first = devices[1]->Callback(560);
  // Ten times the ramp's value is the clip time in seconds. The tolerance is one and a half clip
  // samples, about 34 microseconds.
  EXPECT_NEAR(first[0] * 10.0, after + 0.02, 1.5 / 44100);
}

TEST(AudioOutput, RealTimeDevicePositionIsTheMixedPositionMinusLatency) {
  CallbackDevice* device = nullptr;
  engine::AudioSystem audio({}, [&](const engine::AudioConfiguration&, std::string*) {
    auto made = std::make_unique<CallbackDevice>(0.05, false);
    // Taken before ownership passes on; valid as long as `audio` lives, which is to the end of the
    // test.
    device = made.get();
    return made;
  });
  auto player = audio.CreatePlayer();
  player->SetClip(Constant(0.25f, 4.0, 48000));
  player->Play();
  device->Callback(4800);  // 0.1 s mixed
  const double playing = player->Position();
  EXPECT_GE(playing, 0.05 - 1e-9);  // heard: mixed minus latency, then moving on with the clock
  EXPECT_LE(playing, 0.15 + 1e-9);  // but never past the mixed block
  player->Pause();
  // Had the song gone on playing, this second block would have put the heard position at 0.2 -
  // 0.05 = 0.15 s; paused, it stays at 0.05 s.
  device->Callback(4800);
  EXPECT_NEAR(player->Position(), 0.05, 1e-9);  // paused: no interpolation
}

// Stresses the hand-over between the two threads: players are made, seeked, paused and dropped
// while the mixer runs. Timing differs from run to run, so only bounds are checked, and at the end
// that no clip is left alive.
TEST(AudioOutput, GameThreadDrivesPlayersWhileTheDeviceRendersOnItsOwnThread) {
  std::vector<std::weak_ptr<const engine::AudioClip>> made;
  engine::LogCapture quiet;
  {
    // Declared before `players`, so the players are destroyed first and the audio system, with its
    // thread, after them. Both are gone when the clips are checked.
    engine::AudioSystem audio({}, [](const engine::AudioConfiguration&, std::string*) {
      return std::make_unique<CallbackDevice>(0.01, true);
    });
    std::vector<std::shared_ptr<engine::AudioPlayer>> players;
    for (int round = 0; round < 3000; ++round) {
      // Topping up below eight also keeps the list from being empty, which the remainder by its
      // size further down relies on.
      if (players.size() < 8 || round % 7 == 0) {
        // Clips last 0.05 to 0.09 s at 22050, 33075 or 44100 Hz, so they often reach their end or
        // loop during the test.
        auto clip = Constant(0.01f, 0.05 + 0.01 * (round % 5), 22050 + 11025 * (round % 3));
        made.push_back(clip);
        players.push_back(audio.CreatePlayer());
        players.back()->SetClip(clip);
        players.back()->SetLoop(round % 2 == 0);
        players.back()->Play();
      }
      auto& player = players[static_cast<std::size_t>(round) % players.size()];
      const double position = player->Position();
      ASSERT_GE(position, 0.0);
      ASSERT_LE(position, player->Clip()->length());
      switch (round % 5) {
        // Targets run from -0.02 to 0.06 s, so some lie before the start and some past the end of
        // the shorter clips.
        case 0: player->SetPosition(0.01 * (round % 9) - 0.02); break;
        case 1: player->PlayOneShot(Constant(0.01f, 0.02, 48000)); break;
        case 2: player->Pause(); break;
        case 3: player->Play(); break;
        // Drops a player that may be sounding at this moment. `player` refers into the vector, so
        // it must not be used after this.
        case 4: players.erase(players.begin() + round % static_cast<long>(players.size())); break;
      }
      std::vector<float> bins(512);
      if (round % 50 == 0 && !players.empty()) players.front()->GetSpectrumData(bins, round % 2);
      // Zero seconds: on this device the render thread moves the sound on, not the game clock.
      audio.OnClocksAdvanced(0.0);
    }
  }
  // A clip still alive here would mean that some reference was never given back.
  for (const auto& clip : made) EXPECT_TRUE(clip.expired());
}

// The file takes the output's rate and holds the samples as they were mixed: the silent start at
// the launch rate is dropped when the output moves to the match's rate, nothing is converted, and
// a start over that drops sound says so once.
TEST(AudioOutput, CaptureFileFollowsTheOutputsRateAndHoldsTheMixAsItWasMixed) {
  for (const bool soundBeforeReset : {false, true}) {
    SCOPED_TRACE(soundBeforeReset ? "sound before the reset" : "silence before the reset");
    TempDir dir;
    const auto file = dir.path / "mix.wav";
    std::vector<float> heard;
    {
      engine::LogCapture log;
      std::string error;
      auto capture = engine::AudioCapture::Create(file, &error);
      ASSERT_TRUE(capture) << error;
      engine::AudioSystem audio({.sampleRate = 48000}, [&](const engine::AudioConfiguration& c, std::string*) {
        // Each opening gets the same capture, so the device made by the reset writes on into the
        // file the first one began.
        auto device = std::make_unique<engine::VirtualAudioDevice>(c.sampleRate, capture);
        device->SetCapture(true);
        return device;
      });
      auto player = audio.CreatePlayer();
      player->SetClip(Sine({440.0, 660.0}, 4.0, 44100, 0.8f));
      // Decides whether the 0.5 s before the reset holds sound or silence. In both cases it is
      // dropped from the file, but only the loss of sound is warned of.
      if (soundBeforeReset) player->Play();
      for (int frame = 0; frame < 30; ++frame) audio.OnClocksAdvanced(1.0 / 60.0);
      ASSERT_TRUE(audio.Reset({.sampleRate = 56000}));
      player->Play();
      for (int frame = 0; frame < 60; ++frame) audio.OnClocksAdvanced(1.0 / 60.0);
      // Copied out while the audio system still lives. This is the reset's device, so it holds
      // only the second at 56000 Hz.
      heard = dynamic_cast<engine::VirtualAudioDevice&>(audio.Device()).Captured();
      EXPECT_EQ(log.Warnings().size(), soundBeforeReset ? 1u : 0u);
      EXPECT_FALSE(std::filesystem::exists(file)) << "the file takes its name only once it is whole";
      EXPECT_EQ(capture->SampleRate(), 56000);
      // Exactly the 60 steps after the reset; the 30 before it would have made it 1.5 s.
      EXPECT_DOUBLE_EQ(capture->SecondsWritten(), 1.0);
      // Until this succeeds the file does not exist under its own name, so it comes before the
      // reading below.
      ASSERT_TRUE(capture->Finish(&error)) << error;
    }
    SF_INFO info{};
    SNDFILE* wav = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(wav, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 56000);
    EXPECT_EQ(info.channels, 2);
    ASSERT_EQ(info.frames, 56000);
    std::vector<float> written(static_cast<std::size_t>(info.frames) * 2);
    EXPECT_EQ(sf_readf_float(wav, written.data(), info.frames), info.frames);
    sf_close(wav);
    ASSERT_EQ(heard.size(), written.size());
    // Compared for equality with no tolerance: a change of rate or rounding to 16 bits would show
    // up here.
    for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(written[i], heard[i]) << "sample " << i;
  }
}

// Whatever it is given, the file holds no sample beyond full scale.
TEST(AudioOutput, CaptureFileHoldsNoSampleBeyondFullScale) {
  TempDir dir;
  const auto file = dir.path / "loud.wav";
  std::string error;
  auto capture = engine::AudioCapture::Create(file, &error);
  ASSERT_TRUE(capture) << error;
  // Three stereo frames: two values beyond full scale, two exactly at it, and two within it that
  // must come back unchanged.
  const std::vector<float> loud = {1.5f, -2.0f, 0.25f, -1.0f, 1.0f, 0.999f};
  capture->Write(loud, 48000);
  ASSERT_TRUE(capture->Finish(&error)) << error;
  SF_INFO info{};
  SNDFILE* wav = sf_open(file.c_str(), SFM_READ, &info);
  ASSERT_NE(wav, nullptr) << sf_strerror(nullptr);
  std::vector<float> written(6);
  // Counts frames, not samples: 3 frames fill the 6 floats.
  ASSERT_EQ(sf_readf_float(wav, written.data(), 3), 3);
  sf_close(wav);
  EXPECT_EQ(written, (std::vector<float>{1.0f, -1.0f, 0.25f, -1.0f, 1.0f, 0.999f}));
}

TEST(AudioOutput, CaptureThatCannotBeWrittenSaysWhy) {
  std::string error;
  // The parent folder is missing, so no file can be made; the result is null and the message must
  // name the path.
  EXPECT_EQ(engine::AudioCapture::Create("/nonexistent-folder/mix.wav", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent-folder/mix.wav"), std::string::npos);
}

}  // namespace
