#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/platform/JsonFile.h"
#include "tools/audio/AudioFile.h"
#include "tools/generate/DemoSongs.h"
#include "tools/generate/GroundTruth.h"
#include "tools/generate/SongComposer.h"
#include "tools/generate/SongRenderer.h"

namespace {

namespace fs = std::filesystem;
using namespace tools;

constexpr int kRate = SongRenderer::kSampleRate;

SongRecipe ShortSong() {
  SongRecipe recipe = *DemoSongs::Find("sunrise-drive");
  recipe.introBars = recipe.buildBars = recipe.dropBars = recipe.outroBars = 1;
  return recipe;
}

// A song whose notes of one instrument never overlap, with swing, a lagging snare and
// humanised timing, so that every recorded time can be checked against the rendered sound.
SongRecipe SparseSong() {
  SongRecipe recipe;
  recipe.name = "sparse";
  recipe.bpm = 90.0;
  recipe.tonic = 45;
  recipe.minor = true;
  recipe.swing = 0.2;
  recipe.snareLag = 0.02;
  recipe.humanize = 0.004;
  recipe.kick = "x...............";
  recipe.snare = "........x.......";
  recipe.closedHat = "....x.......x...";
  recipe.openHat = "..x.............";
  recipe.bass = "r.......o.......";
  recipe.chords = "x.......x.......";
  recipe.introBars = 1;
  recipe.buildBars = 0;
  recipe.dropBars = 2;
  recipe.outroBars = 1;
  recipe.seed = 77;
  return recipe;
}

TEST(Generator, RendersTheSameSamplesEveryTime) {
  SongRecipe recipe = ShortSong();
  const std::vector<float> first =
      SongRenderer::Render(SongComposer::Compose(recipe, kRate), recipe.chordSound, recipe.leadSound);
  const std::vector<float> second =
      SongRenderer::Render(SongComposer::Compose(recipe, kRate), recipe.chordSound, recipe.leadSound);
  ASSERT_GT(first.size(), static_cast<std::size_t>(5 * kRate * 2));
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);

  // And the same samples encode to the same file, so regenerated songs stay byte for byte.
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-ogg-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(AudioFile::WriteOgg(dir / "a.ogg", first, kRate, 2, 0.3, nullptr));
  ASSERT_TRUE(AudioFile::WriteOgg(dir / "b.ogg", second, kRate, 2, 0.3, nullptr));
  const auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(bytes(dir / "a.ogg"), bytes(dir / "b.ogg"));
  const auto decoded = AudioFile::Read(dir / "a.ogg", nullptr);
  fs::remove_all(dir);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Frames(), static_cast<std::int64_t>(first.size() / 2));

  // Another seed plays another melody: the comparison above can tell two renders apart.
  recipe.seed += 1;
  const std::vector<float> other =
      SongRenderer::Render(SongComposer::Compose(recipe, kRate), recipe.chordSound, recipe.leadSound);
  EXPECT_FALSE(other.size() == first.size() &&
               std::memcmp(other.data(), first.data(), first.size() * sizeof(float)) == 0);
}

TEST(Generator, GroundTruthTimesAreWhereTheRenderedNotesStart) {
  const SongRecipe recipe = SparseSong();
  const Score score = SongComposer::Compose(recipe, kRate);
  // Through the file, as the importer's evaluation reads it.
  const fs::path file = fs::temp_directory_path() / ("rallybeat-truth-" + std::to_string(::getpid()) + ".json");
  ASSERT_TRUE(engine::JsonFile::Write(file, GroundTruth::FromScore(score).ToJson()));
  std::string error;
  const auto truth = GroundTruth::Read(file, &error);
  fs::remove(file);
  ASSERT_TRUE(truth) << error;
  EXPECT_EQ(truth->bpm, recipe.bpm);

  // Each note starts where its time says: its part is silent just before (unless a note of
  // the same part started a moment earlier, as the humanised tones of one chord do) and
  // sounds just after.
  const auto margin = static_cast<std::ptrdiff_t>(0.002 * kRate);
  for (Instrument instrument : kAllInstruments) {
    const std::string name(InstrumentName(instrument));
    const std::vector<float> solo = SongRenderer::Render(score, recipe.chordSound, recipe.leadSound, instrument);
    const auto& times = truth->noteTimes.at(name);
    ASSERT_FALSE(times.empty()) << name;
    for (std::size_t n = 0; n < times.size(); ++n) {
      const auto start = static_cast<std::ptrdiff_t>(std::llround(times[n] * kRate));
      ASSERT_GE(start, margin) << name;
      float before = 0.0f, after = 0.0f;
      for (std::ptrdiff_t i = start - margin; i < start; ++i)
        before = std::max({before, std::fabs(solo[2 * i]), std::fabs(solo[2 * i + 1])});
      for (std::ptrdiff_t i = start; i <= start + margin; ++i)
        after = std::max({after, std::fabs(solo[2 * i]), std::fabs(solo[2 * i + 1])});
      const bool sameStroke = n > 0 && times[n] - times[n - 1] < 2 * recipe.humanize + 0.001;
      if (!sameStroke) {
        EXPECT_EQ(before, 0.0f) << name << " sounds before its note at " << times[n];
      }
      EXPECT_GT(after, 1e-4f) << name << " is silent at its note at " << times[n];
    }
  }
  // The kick plays once a bar: the recorded tempo is the one the notes keep.
  const auto& kicks = truth->noteTimes.at("kick");
  for (std::size_t i = 1; i + 1 < kicks.size(); ++i)
    EXPECT_NEAR(kicks[i] - kicks[i - 1], 4 * 60.0 / recipe.bpm, 2 * recipe.humanize + 1.0 / kRate);
}

TEST(Generator, DemoSongsHaveTheirOwnTempoAndAFullArrangement) {
  const auto& songs = DemoSongs::All();
  ASSERT_GE(songs.size(), 4u);
  std::set<double> tempi;
  for (const SongRecipe& recipe : songs) {
    const Score score = SongComposer::Compose(recipe, kRate);
    SCOPED_TRACE(recipe.name);
    EXPECT_GE(score.length, 70.0);
    EXPECT_LE(score.length, 110.0);
    EXPECT_GE(recipe.bpm, 90.0);
    EXPECT_LE(recipe.bpm, 150.0);
    tempi.insert(recipe.bpm);
    ASSERT_EQ(score.sections.size(), 4u);
    const char* names[] = {"intro", "build", "drop", "outro"};
    for (std::size_t s = 0; s < 4; ++s) EXPECT_EQ(score.sections[s].name, names[s]);
    // The intro has no kick (the build's first one may be played a moment early); the drop
    // has every part the recipe writes.
    const Section& intro = score.sections[0];
    const Section& drop = score.sections[2];
    std::set<Instrument> inIntro, inDrop;
    for (const NoteEvent& note : score.notes) {
      if (note.time < intro.start + intro.length - 0.05) inIntro.insert(note.instrument);
      if (note.time >= drop.start && note.time < drop.start + drop.length) inDrop.insert(note.instrument);
    }
    EXPECT_FALSE(inIntro.count(Instrument::Kick));
    const bool openHats = recipe.openHat.find_first_not_of('.') != std::string::npos;
    EXPECT_EQ(inDrop.size(), std::size(kAllInstruments) - (openHats ? 0 : 1));
    EXPECT_TRUE(std::is_sorted(score.notes.begin(), score.notes.end(),
                               [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; }));
  }
  EXPECT_EQ(tempi.size(), songs.size());
}

}  // namespace
