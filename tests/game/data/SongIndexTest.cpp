// The song index: a second load lists unchanged songs from it without their tracks, a chosen song
// is read whole and takes its place in the list, and a changed, damaged or missing index entry
// falls back to reading the song whole.
#include "music/SongIndex.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "music/GameConfig.h"
#include "music/SongLoader.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads in binary so that two readings can be compared byte for byte. A missing or empty file
// gives an empty string, so a caller should check the size before trusting that two texts are
// equal.
std::string Text(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

// Sets up one song named by the config and one found in the user's folder, which come out of a
// load at positions 0 and 1. The index lives in the user's folder, so each load within a test
// starts from what the previous one wrote.
class SongIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = temp.Write("assets/config.json", R"({"musicDelay": 0.5, "songsList": ["sunrise"]})");
    datatest::WriteSong(temp.path() / "assets/songs/sunrise", datatest::GoodSong("Sunrise"));
    // Locked, unlike the other song, so that comparing isUnlocked covers both values.
    json mine = datatest::GoodSong("Mine");
    mine["isUnlocked"] = false;
    datatest::WriteSong(user / "songs/mine", mine);
  }
  // A failed load is recorded and gives an empty config, so callers check the list size before
  // indexing.
  GameConfig Load() {
    std::string error;
    auto loaded = GameConfig::Load(config, user, &error);
    EXPECT_TRUE(loaded) << error;
    return loaded ? std::move(*loaded) : GameConfig{};
  }

  // Must stay above the user member, whose initializer calls temp.path(); members are initialized
  // in the order they are declared.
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

  // Not const, because Complete changes the list.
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

  // Taken by value, since Complete puts another song in this place of the list.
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
  // Run for its side effect: it writes the index that the following loads are judged against.
  Load();
  // The longer title means the difference does not rest on the time of writing alone.
  json renamed = datatest::GoodSong("Mine, Longer Title");
  datatest::WriteSong(user / "songs/mine", renamed);  // another size
  GameConfig changed = Load();
  ASSERT_EQ(changed.songsList.size(), 2u);
  EXPECT_TRUE(changed.songsList[0]->listedOnly);
  EXPECT_FALSE(changed.songsList[1]->listedOnly);
  EXPECT_EQ(changed.songsList[1]->title, "Mine, Longer Title");
  EXPECT_TRUE(Load().songsList[1]->listedOnly) << "indexed again as it now is";

  // Valid JSON with a malformed entry, text that is no JSON, and a version number of 99. Each must
  // cost only the time to read the songs again, not the songs themselves.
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

// An index that cannot be written in full (a full disk; here a limit on file sizes, in a copy of
// the test of its own so the limit stays there) leaves the index that was there whole, and no
// half-written file beside it.
TEST_F(SongIndexTest, AnIndexThatCannotBeWrittenWholeLeavesTheOldOne) {
  Load();
  const std::string before = Text(user / SongIndex::fileName);
  // The old index must be well above the 128 bytes allowed below, so that a new one, with a third
  // song in it, cannot fit either.
  ASSERT_GT(before.size(), 256u);
  datatest::WriteSong(user / "songs/another", datatest::GoodSong("Another"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // SIGXFSZ would by default kill the process at the first write past the limit; ignored, it lets
  // the write fail with an error that the code under test has to handle. The child leaves through
  // _exit, so it neither runs the fixture's cleanup on the folder it shares with the parent nor
  // goes on to other tests.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{128, 128};
    ::setrlimit(RLIMIT_FSIZE, &small);
    Load();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status means something only if the child ended normally, hence the order.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Text(user / SongIndex::fileName), before);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(user)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{SongIndex::fileName, "songs"})) << "nothing half-written beside it";
  // The parent never had the limit, so its load can write the index with all three songs.
  EXPECT_EQ(Load().songsList.size(), 3u) << "written once it fits";
}

}  // namespace
