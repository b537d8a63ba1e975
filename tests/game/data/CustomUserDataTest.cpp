/*
 * Tests the player's saved progress: star records appended to a string under each song's title, a
 * tutorial flag and the string of unlocked song ids. CustomUserData is used through static calls
 * that work on the store last given to SetStore, so the fixture installs a new store before each
 * test and withdraws it afterwards. Records are checked both through that store and by handing
 * strings straight to the parse functions.
 */
#include "progress/CustomUserData.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

class CustomUserDataTest : public ::testing::Test {
 protected:
  void SetUp() override { CustomUserData::SetStore(store.get()); }
  // The store is destroyed with the fixture, so the static side must let go of it first.
  void TearDown() override { CustomUserData::SetStore(nullptr); }

  engine::LogCapture log;  // also keeps the store's own lines off the console
  datatest::TempFolder temp;
  // Declared after `temp`, which it needs for its path; members are destroyed in reverse, so the
  // store goes before its folder is removed.
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::Open(temp.path() / "prefs.db");
};

TEST_F(CustomUserDataTest, SavesAppendRecordsTheNewestOneIsReadAndTheBestOneKept) {
  struct Case {
    std::string title;
    std::vector<int> saves;
    std::string stored;
    std::optional<std::string> readTitle;
    int readStars;
    int bestStars;
  };
  const Case cases[] = {
      {"Nothing", {}, "", std::nullopt, 0, 0},
      {"Sunrise", {1, 2}, "title:Sunrise,stars:1;title:Sunrise,stars:2;", "Sunrise", 2, 2},
      {"Dusk", {3, 1}, "title:Dusk,stars:3;title:Dusk,stars:1;", "Dusk", 1, 3},  // the latest, and the best
      {"Noon",
       {1, 3, 0, 2},
       "title:Noon,stars:1;title:Noon,stars:3;title:Noon,stars:0;title:Noon,stars:2;",
       "Noon",
       2,
       3},
      {"Zero", {0}, "title:Zero,stars:0;", "Zero", 0, 0},                // present, so unlocked
      {"Rock, Paper", {2}, "title:Rock, Paper,stars:2;", "Rock", 2, 2},  // cut at the comma
  };
  for (const auto& c : cases) {
    // All cases share one store; their distinct titles serve as keys and keep their records apart.
    for (int stars : c.saves) CustomUserData::SaveSongInfo(c.title, stars);
    EXPECT_EQ(store->GetString(c.title), c.stored) << c.title;
    const SavedSongData read = CustomUserData::GetSavedSongPrefs(c.title);
    EXPECT_EQ(read.title, c.readTitle) << c.title;
    EXPECT_EQ(read.stars, c.readStars) << c.title;
    // For Dusk, saved with 3 and then 1, the read above gives 1 while this one gives 3.
    const SavedSongData best = CustomUserData::GetBestSongPrefs(c.title);
    EXPECT_EQ(best.title, c.readTitle) << c.title;
    EXPECT_EQ(best.stars, c.bestStars) << c.title;
  }
  // Records of another song under the key do not count towards its best.
  EXPECT_EQ(CustomUserData::ParseBestSongRecord("title:Other,stars:3;title:Dusk,stars:1;", "Dusk").stars, 1);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(CustomUserDataTest, ParsesStoredRecordStrings) {
  std::string many;
  // The stars cycle through 0 to 3 and the loop ends on 499 % 4 = 3. The record added after it has
  // 2, so a reader that took the first, the best or the last but one would not match.
  for (int i = 0; i < 500; ++i) many += "title:Sunrise,stars:" + std::to_string(i % 4) + ";";
  many += "title:Sunrise,stars:2;";
  struct Case {
    const char* what;
    std::string record;
    std::optional<std::string> title;
    int stars;
    int warnings;
  };
  const Case cases[] = {
      {"many records", many, "Sunrise", 2, 0},
      {"empty pieces", ";title:Sunrise,stars:1;;title:Sunrise,stars:3;;", "Sunrise", 3, 0},
      {"pieces of another title are skipped", "title:Sunrise,stars:1;title:Other,stars:3;", "Sunrise", 1, 0},
      {"no separator at the end", "title:Sunrise,stars:2", "Sunrise", 2, 0},
      {"stars not a number", "title:Sunrise,stars:two;", "Sunrise", 0, 1},
      {"stars with trailing text", "title:Sunrise,stars:3x;", "Sunrise", 0, 1},
      {"only separators", ";;", std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    // Warnings are counted per case, so those of the case before must go.
    log.Clear();
    // A stars value that isn't entirely a number gives 0 and one warning but keeps the title: "3x"
    // is not read as 3.
    const SavedSongData read = CustomUserData::ParseSongRecord(c.record, "Sunrise");
    EXPECT_EQ(read.title, c.title) << c.what;
    EXPECT_EQ(read.stars, c.stars) << c.what;
    EXPECT_EQ(static_cast<int>(log.Warnings().size()), c.warnings) << c.what;
  }
}

TEST_F(CustomUserDataTest, TheTutorialFlagIsSetNotCounted) {
  EXPECT_EQ(CustomUserData::TutorialCompleted(), 0);
  CustomUserData::AddPlayTimes();
  CustomUserData::AddPlayTimes();
  EXPECT_EQ(CustomUserData::TutorialCompleted(), 1);
  // Reads the raw key, because a renamed key would lose the flag in stores already written.
  EXPECT_EQ(store->GetInt("TutComplete"), 1);
}

TEST_F(CustomUserDataTest, UnlockingAppendsAnIdOnlyWhenItIsNotAlreadyASubstring) {
  struct Case {
    std::string stored;
    std::string id;
    std::string after;
  };
  // Ids are joined without a separator, so "ab" plus "c" gives "abc". An id found anywhere in the
  // string counts as unlocked: "ab" lies inside "xaby", so nothing is appended.
  const Case cases[] = {
      {"", "s1", "s1"},
      {"xaby", "ab", "xaby"},
      {"ab", "c", "abc"},
      {"ab", "ab", "ab"},
  };
  for (const auto& c : cases) {
    store->SetString("UnlockedSongs", c.stored);
    CustomUserData::UnlockSongIfAble(c.id);
    EXPECT_EQ(CustomUserData::GetAllSavedSongs(), c.after) << c.stored << " + " << c.id;
    EXPECT_TRUE(CustomUserData::CheckIfTheSongIsUnlocked(c.id));
  }
  // The last case left "ab" in the store, which holds no "d".
  EXPECT_FALSE(CustomUserData::CheckIfTheSongIsUnlocked("d"));
}

}  // namespace
