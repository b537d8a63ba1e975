// Game time kept on the song as a sound card plays it: a scripted real-time device (it renders
// ahead of what it has played, as a server's buffer does, and reports its played frames by a
// script of real time) under the real audio system and engine clock, with the game starting,
// pausing and seeking the song as play does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"

namespace {

constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 60.0;

// Real seconds since the device started -> seconds of its output played to the speaker by then.
using Played = std::function<double(double)>;

class ScriptedDevice final : public engine::AudioDevice {
 public:
  explicit ScriptedDevice(Played played) : played_(std::move(played)) {}
  std::string_view Name() const override { return "scripted"; }
  int SampleRate() const override { return kRate; }
  double LatencySeconds() const override { return kAhead; }
  double HeardFrames() const override { return std::min(rendered_, played_(elapsed_) * kRate); }
  bool IsRealTime() const override { return true; }
  bool Start(engine::Mixer& mixer) override {
    mixer_ = &mixer;
    return true;
  }
  void Stop() override { mixer_ = nullptr; }
  // Stands in for the server's thread: keeps its buffer kAhead beyond what has been played.
  void Advance(double realSeconds) override {
    elapsed_ += realSeconds;
    const double wanted = std::max(played_(elapsed_), 0.0) * kRate + kAhead * kRate;
    const int frames = static_cast<int>(wanted - rendered_);
    if (!mixer_ || frames <= 0) return;
    buffer_.resize(2 * static_cast<std::size_t>(frames));
    mixer_->Render(buffer_.data(), frames);
    rendered_ += frames;
  }

 private:
  static constexpr double kAhead = 0.05;
  Played played_;
  engine::Mixer* mixer_ = nullptr;
  double elapsed_ = 0.0;
  double rendered_ = 0.0;
  std::vector<float> buffer_;
};

struct HeardCase {
  std::string name;
  Played played;
  // What the game does to the song at a frame's real time (besides playing it from the start).
  std::function<void(engine::AudioPlayer& song, double realTime)> play;
  int largeCorrections;
  double settledBy;  // real seconds after which every frame is normal play
};

class HeardClock : public testing::TestWithParam<HeardCase> {};

TEST_P(HeardClock, GameTimeKeepsItsDistanceToTheSongWithoutJumpsInNormalPlay) {
  const HeardCase& c = GetParam();
  engine::LogCapture log;
  engine::Engine engine;
  auto& audio = engine.AddSystem<engine::AudioSystem>(
      engine::AudioConfiguration{.sampleRate = kRate},
      [&](const engine::AudioConfiguration&, std::string*) { return std::make_unique<ScriptedDevice>(c.played); });
  auto song = audio.CreatePlayer("song");
  audio.FollowSong(song);
  std::vector<float> silence(static_cast<std::size_t>(30 * kRate), 0.0f);
  song->SetClip(engine::AudioClip::FromSamples(std::move(silence), 1, kRate, "song"));
  song->Play();

  double kept = std::nan(""), keptFrom = c.settledBy, largestStep = 0.0, real = 0.0;
  std::uint64_t moves = song->Moves();
  bool wasPlaying = true;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    real += kFrame;
    if (c.play) c.play(*song, real);
    engine.Frame(kFrame, {});
    ASSERT_GE(engine.time().deltaTime(), 0.0) << "game time ran backwards at " << real << " s";
    const bool playing = song->IsPlaying();
    // The distance to keep is taken a moment after the song settled or the game moved it.
    if (playing && (!wasPlaying || song->Moves() != moves)) {
      kept = std::nan("");
      keptFrom = real + 0.2;
    }
    if (playing && std::isnan(kept) && real >= keptFrom) kept = engine.time().time() - song->Position();
    wasPlaying = playing;
    moves = song->Moves();
    if (real > c.settledBy) largestStep = std::max(largestStep, std::abs(engine.time().deltaTime() - kFrame));
  }
  ASSERT_TRUE(song->IsPlaying());
  EXPECT_NEAR(engine.time().time() - song->Position(), kept, 0.002);
  EXPECT_LT(largestStep, 0.002) << "a frame's game delta moved more than 2 ms off real time in normal play";
  int large = 0;
  for (const auto& line : log.Lines()) large += line.find("AUDIO: game clock") != std::string::npos;
  EXPECT_EQ(large, c.largeCorrections);
}

double Late(double t, double by) { return std::max(0.0, t - by); }

INSTANTIATE_TEST_SUITE_P(
    Devices, HeardClock,
    testing::Values(HeardCase{"OnTime", [](double s) { return s; }, nullptr, 0, 0.0},
        // Nothing comes out for 400 ms while its buffer fills: the game waits for the song.
                    HeardCase{"StartsLateAndBuffersALot", [](double s) { return Late(s, 0.4); }, nullptr, 1, 0.7},
                    HeardCase{"PlaysOnePercentFast", [](double s) { return 1.01 * s; }, nullptr, 0, 0.0},
                    HeardCase{"PlaysOnePercentSlow", [](double s) { return 0.99 * s; }, nullptr, 0, 0.0},
                    HeardCase{"PausedAndResumedByTheGame", [](double s) { return s; },
                              [](engine::AudioPlayer& song, double at) {
                                if (std::abs(at - 3.0) < kFrame / 2) song.Pause();
                                if (std::abs(at - 4.0) < kFrame / 2) song.Resume();
                              },
                              0, 0.0},
                    HeardCase{"SeekedByTheGame", [](double s) { return 0.99 * s; },
                              [](engine::AudioPlayer& song, double at) {
                                if (std::abs(at - 3.0) < kFrame / 2) song.SetPosition(12.0);
                              },
                              0, 0.0}),
    [](const testing::TestParamInfo<HeardCase>& param) { return param.param.name; });

// A window shows each frame's picture some time after the frame read the song: the song as the
// game reads it runs that much ahead (to the middle of the picture's time on screen), on top
// of the player's own calibration, and not at all where no window reports its frames.
TEST(HeardClockPicture, TheSongRunsAheadByTheTimeAFramesPictureTakesToBeSeen) {
  constexpr double kShownAfter = 0.010;
  auto songAfterTwoSeconds = [](bool window, double calibration) {
    engine::Engine engine;
    auto& audio = engine.AddSystem<engine::AudioSystem>(
        engine::AudioConfiguration{.sampleRate = kRate}, [](const engine::AudioConfiguration&, std::string*) {
          return std::make_unique<ScriptedDevice>([](double s) { return s; });
        });
    audio.SetHeardOffset(calibration);
    auto song = audio.CreatePlayer("song");
    audio.FollowSong(song);
    song->SetClip(
        engine::AudioClip::FromSamples(std::vector<float>(static_cast<std::size_t>(5 * kRate)), 1, kRate, "song"));
    song->Play();
    for (int frame = 0; frame < 2 * 60; ++frame) {
      engine.Frame(kFrame, {});
      if (window) engine.time().FrameShown(kShownAfter);
    }
    EXPECT_DOUBLE_EQ(audio.HeardOffset(), calibration) << "the calibration reads back as it was set";
    return song->Position();
  };
  const double none = songAfterTwoSeconds(false, 0.0);
  EXPECT_NEAR(songAfterTwoSeconds(true, 0.0) - none, kShownAfter + kFrame / 2, 1e-4);
  EXPECT_NEAR(songAfterTwoSeconds(true, 0.03) - none, kShownAfter + kFrame / 2 - 0.03, 1e-4);
}

// The game names the song; another player with a longer clip playing beside it (a click track,
// a long effect) does not take the clock over, and with the song not playing nothing is followed.
TEST(HeardClockSong, TheClockFollowsThePlayerTheGameNamesAndNoOther) {
  engine::Engine engine;
  auto& audio = engine.AddSystem<engine::AudioSystem>(
      engine::AudioConfiguration{.sampleRate = kRate}, [](const engine::AudioConfiguration&, std::string*) {
        return std::make_unique<ScriptedDevice>([](double s) { return s; });
      });
  auto clip = [](double seconds) {
    return engine::AudioClip::FromSamples(std::vector<float>(static_cast<std::size_t>(seconds * kRate)), 1, kRate,
                                          "clip");
  };
  auto song = audio.CreatePlayer("song");
  auto longer = audio.CreatePlayer("longer");
  song->SetClip(clip(5.0));
  longer->SetClip(clip(30.0));
  longer->Play();
  song->Play();
  for (int frame = 0; frame < 30; ++frame) engine.Frame(kFrame, {});
  EXPECT_FALSE(audio.HeardSong().running) << "two players play, but no song is named";
  audio.FollowSong(song);
  const auto reading = audio.HeardSong();
  EXPECT_TRUE(reading.running);
  EXPECT_EQ(reading.source, song.get());
  song->Pause();
  EXPECT_FALSE(audio.HeardSong().running) << "the named song is paused; the longer clip is not followed";
}

}  // namespace
