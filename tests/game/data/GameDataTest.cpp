/*
 * Loads game settings from JSON files and checks what comes back: a filled record, or nothing plus
 * an error text. The tests share one good document, which they write to a temporary folder as it
 * stands, with one member spoiled or removed, or with one added. Outcomes are read from three
 * places: the returned value, the caller's error string and the captured log warnings. The last
 * test loads the settings file that ships in the repository instead.
 */
#include "rally/GameData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every member differs from its default, so a member read into the wrong field shows.
json GoodSettings() {
  // All twelve members are present, so a case that removes or replaces one has exactly one problem
  // to report. A member added to the settings belongs here too, with a value other than its
  // default.
  return json::parse(R"({
    "paddleSensitivity": 1.25, "paddleRange": 2.5, "ballHitXRange": 4.0, "serveDelay": 1.75,
    "musicDelayAtStart": 0.6, "useZepBinTimesteps": false, "godMode": false, "sfx": false,
    "toPlayer": 0.7, "toFloorFromPlayer": 0.45, "toAI": 0.65, "toFloorFromAi": 0.4
  })");
}

// Each parent_path drops one level: the file name, then data, game and tests. Moving this source
// file to another depth changes how many steps are needed.
fs::path RepoRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path(); }

TEST(GameDataTest, LoadsEveryMember) {
  datatest::TempFolder temp;
  const fs::path file = temp.Write("settings.json", GoodSettings().dump());
  // The marker text shows that a successful load leaves the caller's string alone; an empty string
  // could not tell that from being cleared.
  std::string error = "untouched";
  const auto data = Halvex::GameData::Load(file, &error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(error, "untouched");
  EXPECT_FLOAT_EQ(data->paddleSensitivity, 1.25f);
  EXPECT_FLOAT_EQ(data->paddleRange, 2.5f);
  EXPECT_FLOAT_EQ(data->ballHitXRange, 4.0f);
  EXPECT_FLOAT_EQ(data->serveDelay, 1.75f);
  EXPECT_FLOAT_EQ(data->musicDelayAtStart, 0.6f);
  EXPECT_FALSE(data->useZepBinTimesteps);
  EXPECT_FALSE(data->godMode);
  EXPECT_FALSE(data->sfx);
  EXPECT_FLOAT_EQ(data->toPlayer, 0.7f);
  EXPECT_FLOAT_EQ(data->toFloorFromPlayer, 0.45f);
  EXPECT_FLOAT_EQ(data->toAI, 0.65f);
  EXPECT_FLOAT_EQ(data->toFloorFromAi, 0.4f);
}

TEST(GameDataTest, ABadFileNamesTheFileTheMemberAndTheProblem) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // how the text after "<file>: " starts
  };
  // Taking a json value lets one helper put in text, a number, a flag or null.
  auto with = [](const char* member, json value) {
    json settings = GoodSettings();
    settings[member] = std::move(value);
    return settings.dump();
  };
  auto without = [](const char* member) {
    json settings = GoodSettings();
    settings.erase(member);
    return settings.dump();
  };
  // The two overflow rows fail at different stages. -1e39 fits a double, so it parses and is
  // refused only when the member is narrowed to a float, whose limit is about 3.4e38. 1e999 does
  // not fit a double either, so the parser gives up before any member is looked at, and the error
  // names no member.
  const Case cases[] = {
      {"missing number", without("serveDelay"), "member 'serveDelay' is missing"},
      {"missing flag", without("sfx"), "member 'sfx' is missing"},
      {"number as text", with("serveDelay", "1.5"), "member 'serveDelay' must be a number"},
      {"flag as number", with("godMode", 1), "member 'godMode' must be true or false"},
      {"flag for a number", with("toAI", true), "member 'toAI' must be a number"},
      {"beyond a float", with("toAI", -1e39), "member 'toAI' must be a finite 32-bit number, got -1e+39"},
      {"beyond a double", R"({"serveDelay": 1e999})", "invalid JSON: [json.exception.out_of_range.406]"},
      {"null", with("paddleRange", nullptr), "member 'paddleRange' must be a number"},
      {"not an object", "[1.5]", "must hold a JSON object"},
      {"malformed", R"({"serveDelay": 1.5,})", "invalid JSON at byte"},
      {"empty", "", "invalid JSON at byte"},
  };
  datatest::TempFolder temp;
  int index = 0;
  for (const auto& c : cases) {
    const fs::path file = temp.Write(std::to_string(index++) + ".json", c.text);
    std::string error;
    EXPECT_FALSE(Halvex::GameData::Load(file, &error)) << c.what;
    // Only the start is compared, because the JSON library's own wording may follow it.
    const std::string expected = file.string() + ": " + c.error;
    EXPECT_EQ(error.substr(0, expected.size()), expected) << c.what;
  }
  std::string error;
  EXPECT_FALSE(Halvex::GameData::Load(temp.path() / "nope.json", &error));
  EXPECT_EQ(error, (temp.path() / "nope.json").string() + ": file not found");
}

TEST(GameDataTest, AnUnknownMemberIsOnlyAWarning) {
  datatest::TempFolder temp;
  json settings = GoodSettings();
  settings["ballSpeed"] = 3;
  const fs::path file = temp.Write("settings.json", settings.dump());
  // The capture has to exist before Load runs, or the warning would be missed.
  engine::LogCapture log;
  std::string error;
  const auto data = Halvex::GameData::Load(file, &error);
  ASSERT_TRUE(data) << error;
  EXPECT_FLOAT_EQ(data->serveDelay, 1.75f);
  // An assertion rather than an expectation, since the next line indexes the first warning.
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(log.Warnings()[0], "SETTINGS: " + file.string() + ": unknown member 'ballSpeed' ignored");
}

// The first flight's minimum is fixed at 0.5 s; the first ball lands when its onset is heard only
// if the music trails the onset walk by more than that.
TEST(GameDataTest, ShippedSettingsLoadWithGodModeOffAndAFirstBallOnItsOnset) {
  std::string error;
  engine::LogCapture log;
  const auto data = Halvex::GameData::Load(RepoRoot() / "assets" / "settings.json", &error);
  ASSERT_TRUE(data) << error;
  EXPECT_TRUE(log.Warnings().empty());
  EXPECT_FALSE(data->godMode);
  EXPECT_GT(data->musicDelayAtStart, 0.5f);
  EXPECT_GT(data->toPlayer, data->toFloorFromPlayer);
  EXPECT_GT(data->toAI, data->toFloorFromAi);
}

}  // namespace
