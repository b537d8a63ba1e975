/*
 * Checks the static store GlobalInfos, whose fields are shared by the whole process, and the texts
 * of its enumerations. One helper compares the store with its launch values and serves two tests:
 * one looks at a fresh process, the other changes the fields, resets them and looks again. Because
 * the store outlives a single test, the order in which tests run could otherwise decide the
 * outcome.
 */
#include "services/GlobalInfos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

using Enums = GlobalEnumInfos;

// True when every field has its value at a fresh launch; `explain` writes those that differ.
bool HasLaunchValues(bool explain = true) {
  bool ok = true;
  // Goes on after a mismatch instead of returning, so one run reports every field that differs;
  // `ok` stays false once a check has failed.
  auto check = [&](bool same, const char* field) {
    if (!same && explain) std::cerr << "not at its launch value: " << field << "\n";
    ok = ok && same;
  };
  // The text and number fields are checked in groups with one shared label, so a message names the
  // kind of field, not the field itself.
  for (const std::string* text : {&GlobalInfos::songId, &GlobalInfos::songName, &GlobalInfos::challenge,
                                  &GlobalInfos::obstacle, &GlobalInfos::artFileName})
    check(*text == "Not Defined Yet", "a text field");
  for (int number : {GlobalInfos::level, GlobalInfos::score, GlobalInfos::playTime, GlobalInfos::note_midi,
                     GlobalInfos::playtime_midi, GlobalInfos::currency_earned, GlobalInfos::currency_type})
    check(number == 0, "a counter");
  check(GlobalInfos::itemSource == Enums::ItemSource::SongList, "itemSource");
  check(GlobalInfos::progress == 0.0f, "progress");
  check(GlobalInfos::adType == Enums::AdEventType::UnlockSong, "adType");
  check(GlobalInfos::ableToContinue, "ableToContinue");
  check(GlobalInfos::screenType == Enums::ScreenType::home, "screenType");
  check(GlobalInfos::currentSongData == nullptr, "currentSongData");
  check(GlobalInfos::musicLength == 0.0f, "musicLength");
  check(GlobalInfos::wasGameFinished, "wasGameFinished");
  return ok;
}

// A fresh process (the "threadsafe" style runs the statement in a new run of this binary), so
// whatever other tests did to the store cannot hide a wrong initial value.
TEST(GlobalInfosDeathTest, AFreshLaunchStartsFromTheLaunchValues) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child turns the result into its exit code, 0 for a match and 1 for a mismatch. The empty
  // pattern accepts any error output, so only the code decides.
  EXPECT_EXIT(std::exit(HasLaunchValues() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(GlobalInfosTest, ResetForNewLaunchRestoresEveryLaunchValue) {
  GlobalInfos::UpdateSongId("7");
  GlobalInfos::UpdateSongName("Sunrise");
  GlobalInfos::UpdateChallengeType("c");
  GlobalInfos::UpdateObstacle("o");
  // This field and currentSongData are assigned directly, the others through their update methods.
  // A new field needs a changed value here and a check in HasLaunchValues, or the reset test does
  // not cover it.
  GlobalInfos::artFileName = "art";
  GlobalInfos::UpdateLevel(3);
  GlobalInfos::UpdateScore(4);
  GlobalInfos::UpdatePlayTime(5);
  GlobalInfos::UpdateNoteMidi(6);
  GlobalInfos::UpdatePlayTimeMidi(7);
  GlobalInfos::UpdateCurrencyEarned(8);
  GlobalInfos::UpdateCurrencyType(9);
  GlobalInfos::UpdateItemSource(Enums::ItemSource::Replay);
  GlobalInfos::UpdateProgress(0.5f);
  GlobalInfos::UpdateAdType(Enums::AdEventType::Continue);
  GlobalInfos::UpdateAbleToContinue(false);
  GlobalInfos::UpdateScreenType(Enums::ScreenType::shop);
  GlobalInfos::currentSongData = std::make_shared<Halvex::SongData>();
  GlobalInfos::UpdateCurrentMusicLength(180.0f);
  GlobalInfos::UpdateWasGameFinished(false);
  // Makes sure the store has left its launch state, so the check after the reset cannot pass by
  // doing nothing. Mismatches are expected here, so they are not printed.
  ASSERT_FALSE(HasLaunchValues(false));
  GlobalInfos::ResetForNewLaunch();
  EXPECT_TRUE(HasLaunchValues());
}

TEST(GlobalInfosTest, EnumerationsHaveTheirAnalyticsTextsAndOutsideValuesNone) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // The texts are not always the names of the enumerators: ResultSceneSuggestion becomes
  // "result_scene" and GetDiamond becomes "getdiamond". Renaming an enumerator must therefore
  // leave the text alone. Numbers outside the enumeration, such as 4 or -1 for a screen, give an
  // empty string.
  const Case cases[] = {
      {Enums::ConvertEnumToString(Enums::ScreenType::continue_game), "continue_game"},
      {Enums::ConvertEnumToString(Enums::ScreenType::result_game), "result_game"},
      {Enums::ConvertEnumToString(Enums::ScreenType::home), "home"},
      {Enums::ConvertEnumToString(Enums::ScreenType::shop), "shop"},
      {Enums::ConvertEnumToString(static_cast<Enums::ScreenType>(4)), ""},
      {Enums::ConvertEnumToString(static_cast<Enums::ScreenType>(-1)), ""},
      {Enums::ConvertEnumToString(Enums::AdEventType::Continue), "continue"},
      {Enums::ConvertEnumToString(Enums::AdEventType::GetDiamond), "getdiamond"},
      {Enums::ConvertEnumToString(static_cast<Enums::AdEventType>(2)), "x2diamond"},
      {Enums::ConvertEnumToString(Enums::AdEventType::UnlockSong), "unlocksong"},
      {Enums::ConvertEnumToString(static_cast<Enums::AdEventType>(4)), ""},
      {Enums::ConvertEnumToString(Enums::ItemSource::SongList), "song_list"},
      {Enums::ConvertEnumToString(Enums::ItemSource::ResultSceneSuggestion), "result_scene"},
      {Enums::ConvertEnumToString(Enums::ItemSource::Replay), "replay"},
      {Enums::ConvertEnumToString(Enums::ItemSource::Other), "other"},
      {Enums::ConvertEnumToString(static_cast<Enums::ItemSource>(9)), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
