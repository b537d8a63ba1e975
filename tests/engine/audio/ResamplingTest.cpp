#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::Headless;
using audiotest::Sine;

// Power of each whole-hertz bin of one second of one channel (rate samples, rectangular window:
// a tone on a whole hertz falls in its own bin, with no leakage to hide anything near it).
std::vector<double> PowerPerHertz(const std::vector<float>& stereo, int rate, int channel) {
  std::vector<float> in(static_cast<std::size_t>(rate));
  for (int i = 0; i < rate; ++i)
    in[static_cast<std::size_t>(i)] = stereo[2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(channel)];
  std::vector<fftwf_complex> out(static_cast<std::size_t>(rate / 2 + 1));
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(rate, in.data(), out.data(), FFTW_ESTIMATE);
  fftwf_execute(plan);
  fftwf_destroy_plan(plan);
  std::vector<double> power(out.size());
  for (std::size_t k = 0; k < out.size(); ++k) power[k] = double(out[k][0]) * out[k][0] + double(out[k][1]) * out[k][1];
  return power;
}

// How far below the tone, in dB, the strongest other component of the output lies, and where.
double CleanestMarginDb(const std::vector<double>& power, int toneHz, int* strongestHz) {
  double strongestOther = 0.0;
  for (std::size_t k = 0; k < power.size(); ++k)
    if (static_cast<int>(k) != toneHz && power[k] > strongestOther) {
      strongestOther = power[k];
      *strongestHz = static_cast<int>(k);
    }
  return 10.0 * std::log10(power[static_cast<std::size_t>(toneHz)] / std::max(strongestOther, 1e-300));
}

TEST(Resampling, A10kHzSineAt44100PlaysAt48000WithEveryAliasAndImage90dBBelowIt) {
  Headless headless(48000);
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Sine({10000.0, 10000.0}, 3.0, 44100, 0.5f));
  player->Play();
  headless.Advance(1.0);  // away from the clip's start
  const auto out = headless.Record(1.0);
  for (int channel = 0; channel < 2; ++channel) {
    int strongestHz = 0;
    const double margin = CleanestMarginDb(PowerPerHertz(out, 48000, channel), 10000, &strongestHz);
    std::printf("channel %d: strongest alias or image (%d Hz) %.1f dB below the tone\n", channel, strongestHz, margin);
    EXPECT_GE(margin, 90.0);
  }
}

struct ClickCase {
  int clipRate;
  int outputRate;
};

class ResampledClick : public testing::TestWithParam<ClickCase> {};

// A click at 0.5 s of the clip and another at 1.5 s: each comes out on the output frame of its
// moment, from the start and after a seek, so the song's clock and its sound stay together.
TEST_P(ResampledClick, ComesOutOnTheFrameOfItsMoment) {
  const auto [clipRate, outputRate] = GetParam();
  std::vector<float> samples(static_cast<std::size_t>(2 * clipRate));
  samples[static_cast<std::size_t>(clipRate / 2)] = samples[static_cast<std::size_t>(3 * clipRate / 2)] = 0.8f;
  Headless headless(outputRate);
  auto player = headless.audio.CreatePlayer();
  player->SetClip(engine::AudioClip::FromSamples(std::move(samples), 1, clipRate, "clicks"));
  player->Play();
  auto loudestFrame = [](const std::vector<float>& out) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < out.size(); i += 2)
      if (std::abs(out[i]) > std::abs(out[best])) best = i;
    return static_cast<double>(best / 2);
  };
  EXPECT_NEAR(loudestFrame(headless.Record(1.0)), 0.5 * outputRate, 1.0);
  player->SetPosition(1.25);
  EXPECT_NEAR(loudestFrame(headless.Record(0.5)), 0.25 * outputRate, 1.0);
  EXPECT_NEAR(player->Position(), 1.75, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampledClick,
                         testing::Values(ClickCase{44100, 48000}, ClickCase{22050, 48000}, ClickCase{48000, 44100},
                                         ClickCase{44100, 56000}),
                         [](const testing::TestParamInfo<ClickCase>& param) {
                           return std::to_string(param.param.clipRate) + "to" + std::to_string(param.param.outputRate);
                         });

TEST(Resampling, AClipIsConvertedOnceAndKeepsItsOwnSamples) {
  const auto clip = Sine({440.0}, 1.0, 44100);
  EXPECT_EQ(clip->AtRate(44100), clip);
  const auto converted = clip->AtRate(48000);
  EXPECT_EQ(converted->sampleRate(), 48000);
  EXPECT_EQ(converted->frames(), 48000);
  EXPECT_EQ(clip->AtRate(48000), converted);
  EXPECT_EQ(clip->frames(), 44100);  // what the importer reads stays at the file's rate
  EXPECT_EQ(clip->sampleRate(), 44100);
}

}  // namespace

// Loaded clips are converted when they are prepared and again when the output changes rate,
// before anything plays them; a clip nobody holds is not kept alive for it.
TEST(Resampling, PreparedClipsFollowTheOutputRateBeforeTheyArePlayed) {
  Headless headless(48000);
  const auto prepared = Sine({440.0}, 1.0, 44100);
  const auto unprepared = Sine({440.0}, 1.0, 22050);
  auto dropped = Sine({440.0}, 1.0, 32000);
  const std::weak_ptr<const engine::AudioClip> droppedAlive = dropped;
  headless.audio.Prepare(prepared);
  headless.audio.Prepare(dropped);
  EXPECT_TRUE(prepared->IsReadyAt(48000));
  EXPECT_TRUE(dropped->IsReadyAt(48000));
  dropped.reset();
  EXPECT_TRUE(droppedAlive.expired());

  ASSERT_TRUE(headless.audio.Reset({.sampleRate = 56000}));
  EXPECT_TRUE(prepared->IsReadyAt(56000));
  EXPECT_FALSE(unprepared->IsReadyAt(56000));

  // Played, a clip is prepared too, and a one-shot of it started after the next reset sounds at once.
  auto player = headless.audio.CreatePlayer();
  player->PlayOneShot(unprepared);
  ASSERT_TRUE(headless.audio.Reset({.sampleRate = 44100}));
  EXPECT_TRUE(unprepared->IsReadyAt(44100));
}
