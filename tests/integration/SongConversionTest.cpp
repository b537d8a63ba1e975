// The song is converted to the output's rate once when a match loads: the match scene sets
// the rate the spectrum analyzer reads at, and the song is converted at that rate, not first at
// the rate the output had before the scene was up.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "music/MusicRealTimeAnalyzer.h"
#include "music/SongLoader.h"
#include "scene/ClickSongWriter.h"
#include "services/GlobalInfos.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

using SongConversionTest = HeadlessRunTest;

TEST_F(SongConversionTest, AMatchConvertsItsSongOnceAtTheRateTheSceneSets) {
  HeadlessRun match(Options(WriteSong("Once", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 8.0f))));
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  const auto song = SongLoader::Audio(*GlobalInfos::currentSongData);
  ASSERT_NE(song->sampleRate(), MusicRealTimeAnalyzer::kOutputRate);
  EXPECT_EQ(match.engine().GetSystem<engine::AudioSystem>()->GetConfiguration().sampleRate,
            MusicRealTimeAnalyzer::kOutputRate);
  EXPECT_TRUE(song->IsReadyAt(MusicRealTimeAnalyzer::kOutputRate));
  EXPECT_EQ(song->conversions(), 1);
  // Playing the song does not convert it again.
  while (match.report().simulatedSeconds < 3.0 && match.Step()) {
  }
  EXPECT_EQ(song->conversions(), 1);
}

}  // namespace
}  // namespace integration
