/*
 * Plays sine clips through a headless player and checks the spectrum read back from it: which bin
 * the tone peaks in, how high the peak stands, and how it dies away after a stop. Each test sets a
 * clip, plays and advances the clock before reading, since the spectrum covers only the latest
 * 1024 frames rendered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/FrequencyAnalyzer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::Headless;
using audiotest::Sine;

// Index of the largest bin; the lowest one wins a tie, and an empty vector gives 0.
int Peak(const std::vector<float>& bins) {
  return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

struct ToneCase {
  double hertz;
  int bin;  // round(hertz * 1024 / 48000)
};

class PlayerSpectrum : public testing::TestWithParam<ToneCase> {};

TEST_P(PlayerSpectrum, PureSinePeaksInItsBin) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Sine({GetParam().hertz}, 1.0, 48000, 0.5f));
  player->Play();
  // 4800 frames, enough to fill the 1024-frame window with tone alone.
  headless.Advance(0.1);
  std::vector<float> bins(engine::FrequencyAnalyzer::kBins);
  player->GetSpectrumData(bins, 0);
  EXPECT_EQ(Peak(bins), GetParam().bin);
  // Far from the tone the window leaves almost nothing.
  for (int k = 0; k < engine::FrequencyAnalyzer::kBins; ++k) {
    // A tone between bins spreads into its neighbours: 440 Hz falls at 9.39, so bins 5 to 13 are
    // left out.
    if (std::abs(k - GetParam().bin) <= 4) continue;
    ASSERT_LT(bins[static_cast<std::size_t>(k)], 1e-3f) << "bin " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Tones, PlayerSpectrum,
                         testing::Values(ToneCase{1500.0, 32}, ToneCase{3000.0, 64}, ToneCase{440.0, 9},
                                         ToneCase{10000.0, 213}, ToneCase{20000.0, 427}),
                         [](const testing::TestParamInfo<ToneCase>& p) {
                           // Rounded to a whole number because a test name may not hold a decimal
                           // point.
                           return std::to_string(std::lround(p.param.hertz)) + "Hz";
                         });

TEST(PlayerSpectrum, ReadsTheAskedChannelAfterTheVolume) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Sine({1500.0, 6000.0}, 1.0, 48000, 0.5f));
  player->SetVolume(0.5f);
  player->Play();
  headless.Advance(0.1);
  std::vector<float> left(engine::FrequencyAnalyzer::kBins), right(engine::FrequencyAnalyzer::kBins);
  player->GetSpectrumData(left, 0);
  player->GetSpectrumData(right, 1);
  EXPECT_EQ(Peak(left), 32);
  // 6000 * 1024 / 48000 = 128, so a mix-up of channels would show as 32 here.
  EXPECT_EQ(Peak(right), 128);
  EXPECT_NEAR(left[32], 0.25f, 0.0025f);  // amplitude 0.5 at volume 0.5, tone centred in its bin
  EXPECT_NEAR(right[128], 0.25f, 0.0025f);
}

TEST(PlayerSpectrum, IsSilentOnceThePlayerHasBeenQuietForAWindow) {
  Headless headless;
  auto player = headless.audio.CreatePlayer();
  player->SetClip(Sine({1500.0}, 1.0, 48000, 0.5f));
  player->Play();
  headless.Advance(0.1);
  player->Stop();
  headless.Advance(512.0 / 48000.0);  // half a window of silence
  std::vector<float> bins(engine::FrequencyAnalyzer::kBins);
  player->GetSpectrumData(bins, 0);
  EXPECT_GT(bins[32], 0.05f);
  // 2400 more frames push the last of the tone out of the window, so the bins are exactly 0.
  headless.Advance(0.05);
  player->GetSpectrumData(bins, 0);
  EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
}

}  // namespace
