// The song index: a second load lists unchanged songs from it without their tracks, a chosen song
// is read whole and takes its place in the list, and a changed, damaged or missing index entry
// falls back to reading the song whole.
#include "music/SongIndex.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "music/GameConfig.h"
#include "music/SongLoader.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SongIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = temp.Write("assets/config.json", R"({"musicDelay": 0.5, "songsList": ["sunrise"]})");
    datatest::WriteSong(temp.path() / "assets/songs/sunrise", datatest::GoodSong("Sunrise"));
    json mine = datatest::GoodSong("Mine");
    mine["isUnlocked"] = false;
    datatest::WriteSong(user / "songs/mine", mine);
  }
  GameConfig Load() {
    std::string error;
    auto loaded = GameConfig::Load(config, user, &error);
    EXPECT_TRUE(loaded) << error;
    return loaded ? std::move(*loaded) : GameConfig{};
  }

  datatest::TempFolder temp;
  fs::path config;
  fs::path user = temp.path() / "user";
};

TEST_F(SongIndexTest, ASecondLoadListsUnchangedSongsAndTheChosenOneIsReadWhole) {
  engine::LogCapture log;
  const GameConfig first = Load();
  ASSERT_EQ(first.songsList.size(), 2u);
  EXPECT_FALSE(first.songsList[0]->listedOnly) << "nothing was indexed yet";
  EXPECT_TRUE(fs::exists(user / SongIndex::fileName));
  EXPECT_EQ(log.Count("SONGS: 0 listed from the song index, 2 read whole"), 1);

  GameConfig second = Load();
  ASSERT_EQ(second.songsList.size(), 2u);
  EXPECT_EQ(log.Count("SONGS: 2 listed from the song index, 0 read whole"), 1);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& listed = *second.songsList[i];
    const auto& whole = *first.songsList[i];
    EXPECT_TRUE(listed.listedOnly);
    EXPECT_TRUE(listed.onsets.empty());
    EXPECT_EQ(listed.title, whole.title);
    EXPECT_EQ(listed.isUnlocked, whole.isUnlocked);
    EXPECT_EQ(listed.fileName, whole.fileName);
    EXPECT_EQ(listed.audioPath, whole.audioPath);
    EXPECT_EQ(listed.folder, whole.folder);
    EXPECT_EQ(listed.songType, whole.songType);
  }

  const Halvex::SongDataRef chosen = second.songsList[1];
  const Halvex::SongDataRef whole = second.Complete(chosen);
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->listedOnly);
  EXPECT_EQ(whole->onsets.size(), first.songsList[1]->onsets.size());
  EXPECT_EQ(whole->chromas.size(), first.songsList[1]->chromas.size());
  EXPECT_EQ(second.songsList[1], whole) << "the list holds the song read whole from then on";
  EXPECT_EQ(second.Complete(whole), whole);
  EXPECT_EQ(second.Complete(nullptr), nullptr);
}

TEST_F(SongIndexTest, AChangedSongOrADamagedIndexIsReadWhole) {
  Load();
  json renamed = datatest::GoodSong("Mine, Longer Title");
  datatest::WriteSong(user / "songs/mine", renamed);  // another size
  GameConfig changed = Load();
  ASSERT_EQ(changed.songsList.size(), 2u);
  EXPECT_TRUE(changed.songsList[0]->listedOnly);
  EXPECT_FALSE(changed.songsList[1]->listedOnly);
  EXPECT_EQ(changed.songsList[1]->title, "Mine, Longer Title");
  EXPECT_TRUE(Load().songsList[1]->listedOnly) << "indexed again as it now is";

  for (const char* damage : {"{\"version\": 1, \"songs\": [{\"folder\": 3}]}", "not json", "{\"version\": 99}"}) {
    std::ofstream(user / SongIndex::fileName) << damage;
    const GameConfig reread = Load();
    ASSERT_EQ(reread.songsList.size(), 2u) << damage;
    EXPECT_FALSE(reread.songsList[0]->listedOnly) << damage;
    EXPECT_EQ(reread.songsList[1]->title, "Mine, Longer Title");
  }

  fs::remove_all(user / "songs/mine");
  EXPECT_EQ(Load().songsList.size(), 1u) << "a removed song is gone from the list";
  const json index = json::parse(std::ifstream(user / SongIndex::fileName));
  EXPECT_EQ(index["songs"].size(), 1u) << "and from the index";
}

}  // namespace
