#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "tools/audio/AudioFile.h"
#include "tools/import/ProgressBar.h"
#include "tools/import/SongEvaluation.h"
#include "tools/import/SongTitle.h"

namespace {

namespace fs = std::filesystem;
using namespace tools;

// A long file is decoded in parts side by side; the parts put together are the very samples a
// decoding from start to end gives, mixed to mono or not.
TEST(ImporterAudio, DecodingInPartsGivesTheSameSamples) {
  const fs::path song = fs::path(RB_SOURCE_DIR) / "assets" / "songs" / "sunrise-drive" / "sunrise-drive.ogg";
  for (bool mono : {false, true}) {
    std::string error;
    const auto whole = AudioFile::Read(song, &error, mono);
    ASSERT_TRUE(whole) << error;
    const auto parts = AudioFile::Read(song, &error, mono, 8);
    ASSERT_TRUE(parts) << error;
    EXPECT_EQ(parts->channels, whole->channels);
    ASSERT_EQ(parts->samples.size(), whole->samples.size()) << (mono ? "mono" : "stereo");
    EXPECT_TRUE(parts->samples == whole->samples) << (mono ? "mono" : "stereo");
    float loudest = 0.0f;
    for (float s : whole->samples) loudest = std::max(loudest, std::fabs(s));
    EXPECT_GT(loudest, 0.1f);
    EXPECT_EQ(whole->peak, loudest);
    EXPECT_EQ(parts->peak, loudest);
  }
}

TEST(ImporterEvaluation, MatchesOnsetsOneToOneWithinTheTolerance) {
  struct Case {
    const char* what;
    std::vector<double> truth, found;
    int matched;
    double meanSignedError;
  };
  const Case cases[] = {
      {"exact", {1.0, 2.0}, {1.0, 2.0}, 2, 0.0},
      {"late within tolerance", {1.0, 2.0}, {1.04, 2.02}, 2, 0.03},
      {"outside tolerance", {1.0}, {1.06}, 0, 0.0},
      {"two found for one truth count once", {1.0}, {0.98, 1.01}, 1, -0.02},
      {"a found time between two truths pairs with one", {1.0, 1.08}, {1.04}, 1, 0.04},
      {"greedy from the left still pairs both", {1.0, 1.06}, {1.03, 1.09}, 2, 0.03},
      {"nothing found", {1.0, 2.0}, {}, 0, 0.0},
  };
  for (const Case& c : cases) {
    const OnsetScore score = SongEvaluation::ScoreOnsets(c.truth, c.found, 0.05);
    EXPECT_EQ(score.matched, c.matched) << c.what;
    EXPECT_NEAR(score.meanSignedError, c.meanSignedError, 1e-9) << c.what;
    const double precision = c.found.empty() ? 0.0 : static_cast<double>(c.matched) / static_cast<double>(c.found.size());
    const double recall = static_cast<double>(c.matched) / static_cast<double>(c.truth.size());
    EXPECT_DOUBLE_EQ(score.precision, precision) << c.what;
    EXPECT_DOUBLE_EQ(score.recall, recall) << c.what;
    EXPECT_DOUBLE_EQ(score.fMeasure, precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0.0) << c.what;
  }
}

TEST(ImporterTitle, MakesSafeFolderNames) {
  struct Case {
    const char* title;
    const char* folder;
  };
  const Case cases[] = {
      {"Sunrise Drive", "sunrise-drive"}, {"  Hello, World!  ", "hello-world"}, {"../../etc", "etc"},
      {"Track 01", "track-01"},           {"Ça va", "a-va"},                    {"日本", "song"},
      {"", "song"},
  };
  for (const Case& c : cases) EXPECT_EQ(SongTitle::FolderName(c.title), c.folder) << c.title;
  EXPECT_EQ(SongTitle::FolderName(std::string(200, 'a')).size(), 60u);
}

TEST(ImporterProgress, DrawsOnlyWhenEnabledAndClearsItsLine) {
  std::ostringstream quiet;
  {
    ProgressBar bar(quiet, false);
    bar.Update("onsets", 0.5);
  }
  EXPECT_EQ(quiet.str(), "");

  std::ostringstream shown;
  {
    ProgressBar bar(shown, true);
    bar.Update("onsets", 0.5);
    bar.Update("onsets", 0.501);  // same percentage: not redrawn
    bar.Update("beats", 1.0);
  }
  const std::string text = shown.str();
  EXPECT_NE(text.find("50% onsets"), std::string::npos);
  EXPECT_EQ(text.find("50% onsets", text.find("50% onsets") + 1), std::string::npos);
  EXPECT_NE(text.find("100% beats"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\x1b[K");
}

}  // namespace
