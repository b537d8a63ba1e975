// Every analysis of the importer counts in seconds: one song at 22.05, 44.1 and 48 kHz gives the
// same tempo and the same onsets.
#include <gtest/gtest.h>

#include <soxr.h>

#include <filesystem>

#include "tools/audio/AudioFile.h"
#include "tools/import/SongAnalyzer.h"
#include "tools/import/SongEvaluation.h"

namespace {

namespace fs = std::filesystem;
using namespace tools;

std::vector<float> Resample(const std::vector<float>& mono, int from, int to) {
  // The length scales with the rates, and 16 spare samples leave room for rounding. From 44100 to
  // 22050 Hz, 45 s need 992250 samples; the real count replaces the estimate below.
  std::vector<float> out(static_cast<std::size_t>(static_cast<double>(mono.size()) * to / from) + 16);
  std::size_t written = 0;
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  const soxr_error_t error = soxr_oneshot(from, to, 1, mono.data(), mono.size(), nullptr, out.data(), out.size(),
                                          &written, nullptr, &quality, nullptr);
  // soxr reports failure as a message and success as null.
  EXPECT_EQ(error, nullptr) << error;
  out.resize(written);
  return out;
}

std::vector<double> Times(const std::vector<OnsetPoint>& onsets) {
  std::vector<double> times;
  for (const auto& o : onsets) times.push_back(o.timestamp);
  return times;
}

TEST(ImporterRates, OneSongAtAnyRateHasTheSameTempoAndOnsets) {
  // The fastest bundled song, whose beats a tracker counting in samples halves at 22.05 kHz.
  std::string error;
  auto audio =
      AudioFile::Read(fs::path(RB_SOURCE_DIR) / "assets" / "songs" / "top-spin" / "top-spin.ogg", &error, true);
  ASSERT_TRUE(audio) << error;
  // The first 45 s are enough and keep the three analyses short; in mono, samples and frames are
  // the same count.
  audio->samples.resize(45u * static_cast<std::size_t>(audio->sampleRate));
  const SongTracks reference = SongAnalyzer::Analyze(audio->samples, audio->sampleRate, OnsetSettings{});
  // Without this, two analyses that both halved the tempo would agree and pass.
  ASSERT_NEAR(reference.tempo, 150.0, 1.5);
  for (int rate : {22050, 48000}) {
    SCOPED_TRACE(std::to_string(rate) + " Hz");
    const SongTracks tracks =
        SongAnalyzer::Analyze(Resample(audio->samples, audio->sampleRate, rate), rate, OnsetSettings{});
    // A halved tempo would give 0.5 here.
    EXPECT_NEAR(tracks.tempo / reference.tempo, 1.0, 0.01);
    const OnsetScore same = SongEvaluation::ScoreOnsets(Times(reference.onsets), Times(tracks.onsets), 0.005);
    // A few onsets close to the detection threshold may differ after resampling, so the match need
    // not be complete.
    EXPECT_GE(same.fMeasure, 0.95) << same.matched << " of " << same.truthCount << " within 5 ms, " << same.foundCount
                                   << " found";
    // The first beats are read next, which an empty list does not allow.
    ASSERT_FALSE(tracks.beats.empty());
    EXPECT_NEAR(tracks.beats.front().timestamp, reference.beats.front().timestamp, 0.005);
  }
}

}  // namespace
