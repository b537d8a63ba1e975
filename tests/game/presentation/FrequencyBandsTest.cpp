// The spectrum decoration: how 512 bins fold into eight bands, the peak buffer's fall (which
// stops at zero), and the two-second loudness sum and the bars over a real song.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "music/CubeParent.h"
#include "music/MusicRealTimeAnalyzer.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

TEST(SpectrumBands, ASingleFullScaleBinRaisesOnlyItsBandByTenTimesItsWeightOverTheRunningCount) {
  struct Case {
    int bin;
    int band;
    float value;  // 10 x (bin + 1) / the running bin count after the band
  };
  // The bands are 2, 4, 8 and so on up to 128 bins wide, and the last takes the remaining 258
  // (bins 254 to 511). The running count goes 2, 6, 14 up to 254, then 512; bin 2, the first of
  // band 1, gives 10 x 3 / 6 = 5.
  const Case cases[] = {{0, 0, 10.0f * 1 / 2},       {1, 0, 10.0f * 2 / 2},       {2, 1, 10.0f * 3 / 6},
                        {13, 2, 10.0f * 14 / 14},    {29, 3, 10.0f * 30 / 30},    {61, 4, 10.0f * 62 / 62},
                        {125, 5, 10.0f * 126 / 126}, {253, 6, 10.0f * 254 / 254}, {254, 7, 10.0f * 255 / 512},
                        {511, 7, 10.0f * 512 / 512}};
  MusicRealTimeAnalyzer analyzer;
  for (const Case& c : cases) {
    MusicRealTimeAnalyzer::samples.fill(0.0f);
    MusicRealTimeAnalyzer::samples[static_cast<std::size_t>(c.bin)] = 1.0f;
    analyzer.MakeFrequencyBands();
    for (int band = 0; band < MusicRealTimeAnalyzer::kBands; ++band)
      EXPECT_FLOAT_EQ(analyzer.freqBand[static_cast<std::size_t>(band)], band == c.band ? c.value : 0.0f)
          << "bin " << c.bin << ", band " << band;
  }
  // The samples are static and shared between analyzers, so the last case's full-scale bin would
  // otherwise stay set for later tests in this process.
  MusicRealTimeAnalyzer::samples.fill(0.0f);
}

TEST(SpectrumBands, TheBufferHoldsThePeakFallsFasterEachStepAndNeverBelowZero) {
  MusicRealTimeAnalyzer analyzer;
  analyzer.bufferDecrease[0] = 0.01f;
  analyzer.freqBand[0] = 1.0f;
  analyzer.freqBand[1] = 2.0f;
  analyzer.BandBuffer();
  EXPECT_FLOAT_EQ(analyzer.bandBuffer[0], 1.0f);
  analyzer.freqBand = {};
  // The decrement grows by a factor of 1.2 per step: 1 - 0.01 = 0.99, then - 0.012 = 0.978, then -
  // 0.0144 = 0.9636. Band 1's decrement of 0 stays 0 under that factor, so its buffer holds.
  const float falls[] = {0.99f, 0.978f, 0.9636f};
  for (float expected : falls) {
    analyzer.BandBuffer();
    EXPECT_NEAR(analyzer.bandBuffer[0], expected, 1e-6f);
  }
  EXPECT_FLOAT_EQ(analyzer.bandBuffer[1], 2.0f) << "with no decrement the buffer only rises";
  // Left falling for a long while, the decrement runs off to infinity; the buffer stays at 0.
  for (int step = 0; step < 5000; ++step) analyzer.BandBuffer();
  // An exact zero also rules out a NaN or a negative infinity coming from the huge decrement.
  EXPECT_EQ(analyzer.bandBuffer[0], 0.0f);
  analyzer.freqBand[0] = 0.5f;
  analyzer.BandBuffer();
  EXPECT_EQ(analyzer.bandBuffer[0], 0.5f) << "and rises again with the band";
}

class SpectrumSceneTest : public MatchSceneTest {};

TEST_F(SpectrumSceneTest, TheLoudnessSumCoversTwoSecondsAndBarsFollowTheHighestBandSeen) {
  moreObjects = [](engine::Scene& s) {
    auto& analyzer = s.FindObject("managers")->AddComponent<MusicRealTimeAnalyzer>();
    auto& bar = s.CreateObject("bar").AddComponent<CubeParent>();
    bar.musicRealTimeAnalyzer = &analyzer;
    bar.band = 3;
    // Makes the bar's height the buffer x 2 + 0.5, so it stands at 0.5 in silence and a buffer of
    // 1.5 gives 3.5.
    bar.startScale = 0.5f;
    bar.scaleMultiplier = 2.0f;
    bar.useBuffer = true;
  };
  LoadMatch();
  auto& analyzer = *engine.scene()->FindOne<MusicRealTimeAnalyzer>();
  EXPECT_EQ(analyzer.GetMusicTempo(), 0.0f) << "silence before the song";
  StartSong(MakeSong("Clicks", {1.0f, 1.5f, 2.0f, 2.5f, 3.0f}, 4.0));
  float highest = 0.0f, loudest = 0.0f;
  for (int frame = 0; frame < 64 * 3; ++frame) {
    RunFrames(1);
    highest = std::max(highest, analyzer.freqBand[3]);
    loudest = std::max(loudest, analyzer.GetMusicTempo());
    EXPECT_FLOAT_EQ(engine.scene()->FindObject("bar")->transform().localScale().y,
                    analyzer.bandBuffer[3] * 2.0f + 0.5f);
  }
  EXPECT_GT(highest, 0.0f);
  EXPECT_FLOAT_EQ(analyzer.bandBuffer[3], highest) << "no decrement: the buffer holds the peak";
  music().PauseMusic();
  RunFrames(64);
  EXPECT_GT(analyzer.GetMusicTempo(), 0.0f) << "the last two seconds still count";
  // With the 64 frames before, this is 136 frames or 2.125 s without music, 8 frames past the
  // two-second window.
  RunFrames(64 + 8);
  // The tolerance is a fraction of the loudest sum seen, so it does not depend on how loud the
  // song is.
  EXPECT_NEAR(analyzer.GetMusicTempo(), 0.0f, 1e-4f * loudest) << "two seconds after the music stops";
}

}  // namespace
}  // namespace testing_match
