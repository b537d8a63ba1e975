// How a song named on the command line is found, and the song list the game prints: titles
// matched regardless of case when only one fits, a song folder started as it is, and one line
// listing the titles when nothing fits.
#include <fstream>

#include "scene/session/SongFinder.h"
#include "services/AnalyticsIds.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

Halvex::SongDataRef Song(const std::string& title, bool unlocked = true) {
  auto song = std::make_shared<Halvex::SongData>();
  song->title = title;
  song->isUnlocked = unlocked;
  return song;
}

TEST(SongFinderTest, FindsATitleRegardlessOfCaseOnlyWhenOneFits) {
  GameConfig config;
  config.songsList = {Song("Low Tide", false), Song("Neon Rush"), Song("Top Spin"), Song("top spin"),
                      Song("Neon Rush")};
  const struct {
    std::string name;
    const Halvex::SongData* found;  // null: an error naming `inError`
    std::string inError;
  } cases[] = {
      {"Low Tide", config.songsList[0].get(), ""},
      {"low TIDE", config.songsList[0].get(), ""},
      {"Neon Rush", config.songsList[4].get(), ""},  // the last of a repeated title
      {"neon rush", config.songsList[4].get(), ""},
      {"top spin", config.songsList[3].get(), ""},  // an exact title wins over a case match
      {"TOP SPIN", nullptr, "\"Top Spin\", \"top spin\""},
      {"Sunrise", nullptr, "the songs are: \"Low Tide\", \"Neon Rush\", \"Top Spin\", \"top spin\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = SongFinder::Find(config, c.name);
    EXPECT_EQ(result.song.get(), c.found);
    if (!c.found) {
      EXPECT_NE(result.error.find(c.inError), std::string::npos) << result.error;
    }
  }
  EXPECT_EQ(SongFinder::FirstUnlocked(config).song, config.songsList[1]);
  EXPECT_FALSE(SongFinder::FirstUnlocked(GameConfig{}));
}

class SongFolderChoiceTest : public HeadlessRunTest {};

TEST_F(SongFolderChoiceTest, ASongFolderIsStartedAsItIsAndABrokenOneSaysWhy) {
  GameConfig config;
  config.songsList = {Song("Clicks In The List")};
  const fs::path folder = WriteSong("Clicks", {{1.0f, 1.0f}, {2.0f, 1.0f}});
  const auto found = SongFinder::Find(config, folder.string());
  ASSERT_TRUE(found) << found.error;
  EXPECT_EQ(found.song->title, "Clicks");
  EXPECT_EQ(found.song->songType, SongTypeId::UserSong);

  std::ofstream(folder / "song.json") << "{ not json";
  const auto broken = SongFinder::Find(config, folder.string());
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.error.find("song.json"), std::string::npos) << broken.error;
}

}  // namespace
}  // namespace integration
