#include "engine/audio/AudioStream.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::Headless;
using audiotest::TempDir;

// A song file of `seconds` of tones that never repeat exactly, under the master bus's ceiling so
// the mix is the song bit for bit; 32-bit float, so the file holds exactly what was written.
std::filesystem::path WriteSong(const std::filesystem::path& dir, int rate, int channels, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    for (int c = 0; c < channels; ++c)
      samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * (220.0 + 110.0 * c) * t + 0.3 * t * t) +
                             0.3 * std::cos(2.0 * std::numbers::pi * 3.7 * t));
  }
  const auto path = dir / ("song-" + std::to_string(rate) + "-" + std::to_string(channels) + ".wav");
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return path;
}

// What the mixer plays of `clip` (at the output rate) from `frame` on for `frames` frames, as
// stereo: the whole-song conversion the game played before songs were streamed.
std::vector<float> Expected(const engine::AudioClip& clip, std::int64_t frame, std::size_t frames) {
  std::vector<float> out;
  for (std::size_t i = 0; i < frames; ++i, ++frame) {
    const bool in = frame < clip.frames();
    out.push_back(in ? clip.sample(frame, 0) : 0.0f);
    out.push_back(in ? clip.sample(frame, clip.channels() > 1 ? 1 : 0) : 0.0f);
  }
  return out;
}

float MaxDifference(const std::vector<float>& a, const std::vector<float>& b) {
  EXPECT_EQ(a.size(), b.size());
  float most = 0.0f;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

struct Format {
  int fileRate, outputRate, channels;
};

class AudioStreamPlay : public testing::TestWithParam<Format> {};

// Played from start to end in the frames a game renders, a streamed song is its whole-song
// conversion bit for bit (resampled or not, mono or stereo), and it ends at its length.
TEST_P(AudioStreamPlay, AStreamedSongIsItsWholeConversionBitForBit) {
  TempDir dir;
  const Format format = GetParam();
  const auto path = WriteSong(dir.path, format.fileRate, format.channels, 14.0);
  const auto whole = engine::AudioClip::Load(path)->AtRate(format.outputRate);
  const auto streamed = engine::AudioClip::Open(path);
  ASSERT_TRUE(streamed->streamed());
  EXPECT_EQ(streamed->frames(), 14 * format.fileRate) << "the length is known before anything is decoded";

  Headless headless(format.outputRate);
  auto player = headless.audio.CreatePlayer();
  player->SetClip(streamed);
  player->Play();
  headless.Device().ClearCaptured();
  for (int frame = 0; frame < 15 * 60; ++frame) headless.Advance(1.0 / 60.0);
  const std::vector<float>& out = headless.Device().Captured();
  const auto expected = Expected(*whole, 0, out.size() / 2);
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << "sample " << i;
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_DOUBLE_EQ(player->Position(), whole->length());
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioStreamPlay,
                         testing::Values(Format{44100, 56000, 2}, Format{48000, 48000, 1}, Format{22050, 48000, 2}));

// The moves a match makes (a rewind of a second or two, a jump ahead, a jump back past what the
// stream keeps, a stop, a pause) land on the very frame the whole song's player lands on; near
// ones play the same bits, far ones (which start the conversion over) the same sound to within
// the resampler's rounding, and a start over from 0 is exact again.
TEST(AudioStream, SeeksLandOnTheFramesOfTheWholeSong) {
  TempDir dir;
  const auto path = WriteSong(dir.path, 44100, 2, 30.0);
  constexpr int kRate = 56000;
  Headless wholeOutput(kRate), streamOutput(kRate);
  auto whole = wholeOutput.audio.CreatePlayer(), streamed = streamOutput.audio.CreatePlayer();
  whole->SetClip(engine::AudioClip::Load(path));
  streamed->SetClip(engine::AudioClip::Open(path));
  struct Move {
    const char* what;
    double seekTo;  // < 0: none
    bool near;
  };
  // Until the first far one, every move stays in what the stream holds and plays the same bits;
  // from then on the stream's conversion carries the start-over's rounding.
  const Move moves[] = {{"play from the start", -1.0, true},
                        {"rewind 1.5 s", 1.5, true},
                        {"ahead 2 s, into what is decoded ahead", 4.5, true},
                        {"ahead past the ring", 19.123456789, false},
                        {"back by half a second", 19.6, false},
                        {"back past the ring", 4.25, false},
                        {"to the last second", 29.5, false}};
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    for (auto* player : {whole.get(), streamed.get()}) {
      if (move.seekTo >= 0.0) player->SetPosition(move.seekTo);
      player->Play();
    }
    std::vector<float> a, b;
    for (int frame = 0; frame < 60; ++frame) {
      const auto x = wholeOutput.Record(1.0 / 60.0), y = streamOutput.Record(1.0 / 60.0);
      a.insert(a.end(), x.begin(), x.end());
      b.insert(b.end(), y.begin(), y.end());
      ASSERT_EQ(streamed->Position(), whole->Position()) << "frame " << frame;
    }
    if (move.near)
      EXPECT_EQ(MaxDifference(a, b), 0.0f);
    else
      EXPECT_LT(MaxDifference(a, b), 1e-5f);
  }
  // Stop and a pause: the same positions, the same sound on again from there.
  for (auto* player : {whole.get(), streamed.get()}) player->Stop();
  for (auto* player : {whole.get(), streamed.get()}) player->Play();
  wholeOutput.Advance(0.5), streamOutput.Advance(0.5);
  for (auto* player : {whole.get(), streamed.get()}) player->Pause();
  wholeOutput.Advance(0.5), streamOutput.Advance(0.5);
  EXPECT_EQ(streamed->Position(), whole->Position());
  for (auto* player : {whole.get(), streamed.get()}) player->Resume();
  EXPECT_EQ(MaxDifference(wholeOutput.Record(0.5), streamOutput.Record(0.5)), 0.0f) << "a start over from 0 is exact";
}

// An output that renders on its own thread, like a sound card: the mixer never waits for the
// stream. Until the feeder's thread has the song's start the song is held, silent, at 0; from then
// on it plays its whole conversion without a gap.
class CardLikeDevice final : public engine::AudioDevice {
 public:
  std::string_view Name() const override { return "card-like"; }
  int SampleRate() const override { return 48000; }
  double LatencySeconds() const override { return 0.0; }
  bool IsRealTime() const override { return true; }
  bool Start(engine::Mixer& mixer) override {
    mixer_ = &mixer;
    return true;
  }
  void Stop() override { mixer_ = nullptr; }
  std::vector<float> Callback(int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    mixer_->Render(out.data(), frames);
    return out;
  }

 private:
  engine::Mixer* mixer_ = nullptr;
};

TEST(AudioStream, ARealTimeOutputNeverWaitsAndHearsTheSongFromItsStart) {
  TempDir dir;
  const auto path = WriteSong(dir.path, 44100, 2, 8.0);
  const auto whole = engine::AudioClip::Load(path)->AtRate(48000);
  CardLikeDevice* device = nullptr;
  engine::AudioSystem audio({.sampleRate = 48000}, [&](const engine::AudioConfiguration&, std::string*) {
    auto made = std::make_unique<CardLikeDevice>();
    device = made.get();
    return made;
  });
  auto player = audio.CreatePlayer();
  player->SetClip(engine::AudioClip::Open(path));
  player->Play();
  std::vector<float> heard;
  bool started = false;
  for (int i = 0; i < 200; ++i) {  // about 2 s of callbacks, paced as a card would
    const auto block = device->Callback(480);
    for (std::size_t k = 0; k < block.size(); k += 2) {
      started = started || block[k] != 0.0f || block[k + 1] != 0.0f;
      if (started) heard.insert(heard.end(), {block[k], block[k + 1]});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(heard.size(), 2u * 48000u) << "the song plays within the first second";
  const auto expected = Expected(*whole, 0, heard.size() / 2);
  for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], expected[i]) << "sample " << i;
}

}  // namespace
