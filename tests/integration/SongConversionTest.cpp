// The rally's effects are converted to the output's rate once when a match loads, and the song is
// streamed at it: the match scene sets the rate the spectrum analyzer reads at, and they play at
// that rate, not first at the rate the output had before the scene was up.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/FrequencyAnalyzer.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "music/MusicManager.h"
#include "music/MusicRealTimeAnalyzer.h"
#include "music/SongLoader.h"
#include "presentation/SFXManager.h"
#include "scene/calibration/ClickSongWriter.h"
#include "services/GlobalInfos.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

using SongConversionTest = HeadlessRunTest;

// The rate a sound card may settle on when the game opens it at its usual 48 kHz.
constexpr int kLaunchRate = 44100;

// The song is streamed at that rate: never converted whole, and what the spectrum analyzer
// reads is the stream as it plays.
TEST_F(SongConversionTest, AMatchStreamsItsSongAtTheRateTheSceneSets) {
  HeadlessRun match(Options(WriteSong("Once", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 8.0f))));
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  const auto song = SongLoader::Audio(*GlobalInfos::currentSongData);
  ASSERT_NE(song->sampleRate(), MusicRealTimeAnalyzer::kOutputRate);
  EXPECT_EQ(match.engine().GetSystem<engine::AudioSystem>()->GetConfiguration().sampleRate,
            MusicRealTimeAnalyzer::kOutputRate);
  EXPECT_TRUE(song->streamed());
  auto& music = *match.scene().FindOne<MusicManager>()->delayedAudioSource;
  std::vector<float> bins(engine::FrequencyAnalyzer::kBins);
  float loudest = 0.0f;
  while (match.report().simulatedSeconds < 6.0 && match.Step()) {
    music.GetSpectrumData(bins, 0);
    loudest = std::max(loudest, *std::max_element(bins.begin(), bins.end()));
  }
  EXPECT_GT(music.Position(), 1.0);
  EXPECT_GT(loudest, 0.0f) << "the spectrum hears the streamed clicks";
  EXPECT_EQ(song->conversions(), 0);
}

// The rally's effects too: converted once, at the match's rate, even when the output first
// opened at another rate than theirs (a sound card that settles on 44.1 kHz), and again only
// when the output's rate changes.
TEST_F(SongConversionTest, AMatchConvertsItsEffectsOnceAtTheRateTheSceneSets) {
  HeadlessRunOptions options = Options(WriteSong("Hits", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 8.0f)));
  options.audioDevice = [](const engine::AudioConfiguration& c, std::string*) -> std::unique_ptr<engine::AudioDevice> {
    const bool atLaunch = c.sampleRate == engine::AudioConfiguration{}.sampleRate;
    return std::make_unique<engine::VirtualAudioDevice>(atLaunch ? kLaunchRate : c.sampleRate);
  };
  HeadlessRun match(options);
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  auto* audio = match.engine().GetSystem<engine::AudioSystem>();
  ASSERT_EQ(audio->GetConfiguration().sampleRate, MusicRealTimeAnalyzer::kOutputRate);
  const auto* sfx = match.scene().FindOne<SFXManager>();
  ASSERT_NE(sfx, nullptr);
  const std::shared_ptr<const engine::AudioClip> effects[] = {sfx->playerHit, sfx->ballHit};
  for (const auto& clip : effects) {
    ASSERT_TRUE(clip);
    ASSERT_NE(clip->sampleRate(), kLaunchRate);
    ASSERT_NE(clip->sampleRate(), MusicRealTimeAnalyzer::kOutputRate);
    EXPECT_TRUE(clip->IsReadyAt(MusicRealTimeAnalyzer::kOutputRate)) << clip->name();
    EXPECT_EQ(clip->conversions(), 1) << clip->name();
  }
  // A rally's hits play the prepared copies.
  while (match.report().simulatedSeconds < 6.0 && match.Step()) {
  }
  const auto& flights = match.report().flights;
  EXPECT_GT(std::count_if(flights.begin(), flights.end(), [](const auto& f) { return f.arrivalAudioTime.has_value(); }),
            2);
  for (const auto& clip : effects) EXPECT_EQ(clip->conversions(), 1) << clip->name();
  // Another output rate converts them again, at once.
  engine::AudioConfiguration other = audio->GetConfiguration();
  other.sampleRate = kLaunchRate + 1;
  ASSERT_TRUE(audio->Reset(other));
  for (const auto& clip : effects) {
    EXPECT_TRUE(clip->IsReadyAt(kLaunchRate + 1)) << clip->name();
    EXPECT_EQ(clip->conversions(), 2) << clip->name();
  }
}

}  // namespace
}  // namespace integration
