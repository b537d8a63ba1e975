/*
 * Checks the songs under assets/songs in two ways. One test walks the entries of bundled.json and
 * compares each with its folder's song.json and audio file; the other starts from the demo
 * recipes, composes each score again and holds the committed truth, audio and onsets against it.
 * Nothing is rendered or imported here: the committed files are only read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/platform/JsonFile.h"
#include "tests/tools/SongShape.h"
#include "tools/audio/AudioFile.h"
#include "tools/generate/DemoSongs.h"
#include "tools/generate/GroundTruth.h"
#include "tools/generate/SongComposer.h"
#include "tools/generate/SongRenderer.h"
#include "tools/import/SongEvaluation.h"

namespace {

namespace fs = std::filesystem;
using namespace tools;

const fs::path kSongs = fs::path(RB_SOURCE_DIR) / "assets" / "songs";

// A file that can't be read fails the test without stopping it: the caller goes on with a null
// value.
nlohmann::json Read(const fs::path& file) {
  std::string error;
  auto json = engine::JsonFile::Read(file, &error);
  EXPECT_TRUE(json) << error;
  return json ? *json : nlohmann::json();
}

TEST(BundledSongs, ListedSongsAreWholeAndSomeAreLocked) {
  const nlohmann::json list = Read(kSongs / "bundled.json");
  // A null value from a failed read contains no key, so the test ends here before the list is
  // walked.
  ASSERT_TRUE(list.contains("songs") && list["songs"].is_array());
  int locked = 0, unlocked = 0;
  for (const auto& entry : list["songs"]) {
    const std::string folder = entry.at("folder").get<std::string>();
    SCOPED_TRACE(folder);
    const nlohmann::json song = Read(kSongs / folder / "song.json");
    EXPECT_EQ(rbtest::SongShapeProblem(song), "");
    EXPECT_EQ(song["isUnlocked"], entry.at("isUnlocked"));
    EXPECT_EQ(song["fileName"], folder);
    EXPECT_FALSE(song["onsets"].empty());
    EXPECT_FALSE(song["chromas"].empty());
    const fs::path audio = kSongs / folder / song["audioClip"].get<std::string>();
    ASSERT_TRUE(fs::is_regular_file(audio));
    EXPECT_LT(fs::file_size(audio), 1536u * 1024u);
    (entry["isUnlocked"].get<bool>() ? unlocked : locked)++;
  }
  EXPECT_GE(locked, 1);
  EXPECT_GE(unlocked, 1);
  EXPECT_GE(locked + unlocked, 4);
}

// The committed files are what the generator and importer make now: the truth is the
// generator's score, the audio is that long, and the committed onsets meet the notes a player
// hears as the rhythm (the drums and the bass).
TEST(BundledSongs, MatchTheGeneratorAndTheirTruth) {
  for (const SongRecipe& recipe : DemoSongs::All()) {
    SCOPED_TRACE(recipe.name);
    const fs::path folder = kSongs / recipe.name;
    const Score score = SongComposer::Compose(recipe, SongRenderer::kSampleRate);
    EXPECT_EQ(Read(folder / "truth.json"), GroundTruth::FromScore(score).ToJson());

    std::string error;
    const auto audio = AudioFile::Read(folder / (recipe.name + ".ogg"), &error);
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->sampleRate, SongRenderer::kSampleRate);
    EXPECT_EQ(audio->channels, 2);
    // The decoded length may differ from the score's by one sample frame at most.
    EXPECT_NEAR(audio->Seconds(), score.length, 1.0 / SongRenderer::kSampleRate);

    const auto truth = GroundTruth::Read(folder / "truth.json", &error);
    ASSERT_TRUE(truth) << error;
    const nlohmann::json song = Read(folder / "song.json");
    std::vector<double> onsets;
    for (const auto& onset : song["onsets"]) onsets.push_back(onset["timestamp"].get<double>());
    // An F-measure drops for missed notes as well as for surplus onsets: full precision with a
    // recall of 0.9 gives 1.8 / 1.9, about 0.947, and fails.
    EXPECT_GE(SongEvaluation::ScoreOnsets(SongEvaluation::RhythmOnsets(*truth), onsets).fMeasure, 0.95);
  }
}

}  // namespace
