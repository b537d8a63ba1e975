/*
 * Tests GameConfig::Load on configurations and song folders written to a temp folder, and finally
 * on the assets in the source tree. Two kinds of failure are told apart: a bad song is left out
 * with a warning while loading goes on, whereas a bad configuration gives no result and fills the
 * error string. Songs come first from the configuration's list and then from the user's folder.
 */
#include "music/GameConfig.h"
#include "music/SongLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(GameConfigTest, LoadsTheListedSongsThenTheUsersAndLeavesBadOnesOutWithAWarning) {
  datatest::TempFolder temp;
  const fs::path config =
      temp.Write("assets/config.json", R"({"musicDelay": 0.55, "songsList": ["broken", "sunrise"]})");
  json broken = datatest::GoodSong("Broken");
  // The good song's onsets are at 0.52, 1.04 and 1.04; moving the third to 0.1 puts it before the
  // second, while the equal times would have been accepted.
  broken["onsets"][2]["timestamp"] = 0.1;
  datatest::WriteSong(temp.path() / "assets/songs/broken", broken);
  datatest::WriteSong(temp.path() / "assets/songs/sunrise", datatest::GoodSong("Sunrise"));
  const fs::path user = temp.path() / "user";
  json badUserSong = datatest::GoodSong("Off Key");
  // One past the highest note allowed, 11.
  badUserSong["chromas"][1]["note"] = 12;
  // The prefixes a- to d- give the user's folders a known order by name, which the expected
  // warnings follow.
  datatest::WriteSong(user / "songs/a-off-key", badUserSong);
  datatest::WriteSong(user / "songs/b-mine", datatest::GoodSong("Mine"));
  // A folder without a song.json is passed over: it adds neither a song nor a warning.
  temp.Write("user/songs/c-stray/notes.txt", "not a song");
  // A title listed before, in other letters: the first song keeps it.
  datatest::WriteSong(user / "songs/d-sunrise", datatest::GoodSong("SUNRISE"));

  engine::LogCapture log;
  std::string error;
  const auto loaded = GameConfig::Load(config, user, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_FLOAT_EQ(loaded->GetMusicDelay(), 0.55f);
  ASSERT_EQ(loaded->songsList.size(), 2u);
  // "broken" is listed first in the configuration, but leaving it out makes no gap, so Sunrise
  // moves up to index 0.
  EXPECT_EQ(loaded->songsList[0]->title, "Sunrise");
  EXPECT_EQ(loaded->songsList[0]->songType, "song_list");
  EXPECT_EQ(loaded->songsList[1]->title, "Mine");
  EXPECT_EQ(loaded->songsList[1]->songType, "user_song");
  // The whole list is compared, so an extra warning or another order fails too. A bad song is
  // named by its song.json, a repeated title by its folder.
  const std::vector<std::string> expected = {
      "SONGS: " + (temp.path() / "assets/songs/broken/song.json").string() +
          ": onsets[2].timestamp 0.1 is before onsets[1].timestamp 1.04; song left out",
      "SONGS: " + (user / "songs/a-off-key/song.json").string() +
          ": chromas[1].note 12 must be a whole number from 0 to 11; song left out",
      "SONGS: " + (user / "songs/d-sunrise").string() +
          " is titled \"SUNRISE\" like a song listed before it, \"Sunrise\"; song left out",
  };
  EXPECT_EQ(log.Warnings(), expected);
}

TEST(GameConfigTest, ABadConfigurationIsAnError) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // how the text after "<file>: " starts
  };
  const Case cases[] = {
      {"malformed", R"({"musicDelay": 0.5, "songsList": [})", "invalid JSON at byte"},
      {"not an object", "[]", "must hold a JSON object"},
      {"no delay", R"({"songsList": []})", "member 'musicDelay' is missing"},
      {"delay as text", R"({"musicDelay": "0.5", "songsList": []})", "member 'musicDelay' must be a number"},
      {"delay out of range", R"({"musicDelay": 9, "songsList": []})", "member 'musicDelay' 9 must be from 0 to 5"},
      {"no list", R"({"musicDelay": 0.5})", "member 'songsList' is missing"},
      {"list not an array", R"({"musicDelay": 0.5, "songsList": "sunrise"})",
       "member 'songsList' must be an array of song folder names"},
      {"entry not a name", R"({"musicDelay": 0.5, "songsList": ["a", 3]})", "songsList[1] must be a song folder name"},
      {"entry leaving songs/", R"({"musicDelay": 0.5, "songsList": ["../secret"]})",
       "songsList[0] '../secret' must name a folder inside songs/"},
  };
  datatest::TempFolder temp;
  int index = 0;
  for (const auto& c : cases) {
    // Each case gets a file of its own, 0.json, 1.json and so on, and its error has to start with
    // that path.
    const fs::path file = temp.Write(std::to_string(index++) + ".json", c.text);
    std::string error;
    EXPECT_FALSE(GameConfig::Load(file, {}, &error)) << c.what;
    const std::string expected = file.string() + ": " + c.error;
    // Only the start is compared, which leaves details such as the byte position of a JSON error
    // open.
    EXPECT_EQ(error.substr(0, expected.size()), expected) << c.what;
  }
  std::string error;
  // The cases above wrote numbered files only, so this name doesn't exist in the folder.
  EXPECT_FALSE(GameConfig::Load(temp.path() / "config.json", {}, &error));
  EXPECT_EQ(error, (temp.path() / "config.json").string() + ": file not found");
}

TEST(GameConfigTest, TheShippedConfigurationLoads) {
  // Four steps up from tests/game/data/GameConfigTest.cpp: data, game, tests, then the root.
  // Moving this file to another depth means changing their number.
  const fs::path root = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
  engine::LogCapture log;
  std::string error;
  const auto loaded = GameConfig::Load(root / "assets" / "config.json", {}, &error);
  ASSERT_TRUE(loaded) << error;
  // A listed song that can't be used would only cause a warning, so an empty log shows that none
  // was dropped.
  EXPECT_TRUE(log.Warnings().empty());
  // The bundled demo songs, each with audio that decodes, and at least one locked.
  ASSERT_EQ(loaded->songsList.size(), 4u);
  int locked = 0;
  for (const auto& song : loaded->songsList) {
    EXPECT_GT(SongLoader::Audio(*song)->length(), 60.0) << song->title;
    EXPECT_GT(song->onsets.size(), 100u) << song->title;
    locked += song->isUnlocked ? 0 : 1;
  }
  EXPECT_GE(locked, 1);
}

}  // namespace
