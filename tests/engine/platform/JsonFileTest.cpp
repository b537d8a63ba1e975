/*
 * Checks that JSON is read with a one-line error for bad input and that writing replaces a file as
 * a whole. The fixture gives each test a folder of its own; the read test fills it with small good
 * and broken files, and the write test counts the entries left in it to find stray temporaries.
 */
#include "engine/platform/JsonFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::JsonFile;

class JsonFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests apart even when they run in parallel
    // processes.
    dir_ = fs::temp_directory_path() / ("rallybeat-json-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Make(const std::string& name, const std::string& text) const {
    const fs::path path = dir_ / name;
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path dir_;
};

TEST_F(JsonFileTest, ReadsGoodFilesAndNamesTheProblemOfBadOnes) {
  struct Case {
    const char* what;
    fs::path file;
    std::optional<nlohmann::json> expected;
    std::string errorHas;  // besides the file name
  };
  // Building the table writes the files, so they exist before the loop starts. Byte positions
  // count from 1: the cut text has 10 bytes and fails at 11, just past its end, and the stray x is
  // byte 12, with the line break counted as one.
  const Case cases[] = {
      {"object", Make("song.json", R"({"bpm": 120, "title": "Rally"})"),
       nlohmann::json{{"bpm", 120}, {"title", "Rally"}}, ""},
      {"scalar", Make("n.json", " 42 \n"), nlohmann::json(42), ""},
      {"missing", dir_ / "nope.json", std::nullopt, "not found"},
      {"folder", dir_, std::nullopt, "folder"},
      {"empty", Make("empty.json", ""), std::nullopt, "at byte 1"},
      {"cut short", Make("cut.json", "{\"bpm\": 12"), std::nullopt, "at byte 11"},
      {"bad token", Make("bad.json", "{\n  \"bpm\": x\n}"), std::nullopt, "at byte 12"},
      {"trailing text", Make("trail.json", "[1, 2] ]"), std::nullopt, "at byte 8"},
      {"number too large", Make("huge.json", "{\"bpm\": 1e999}"), std::nullopt, "invalid JSON"},
  };
  for (const auto& c : cases) {
    // The marker shows that a successful read leaves the caller's error string alone.
    std::string error = "untouched";
    const auto got = JsonFile::Read(c.file, &error);
    EXPECT_EQ(got, c.expected) << c.what;
    if (c.expected) {
      EXPECT_EQ(error, "untouched") << c.what;
      continue;
    }
    EXPECT_TRUE(error.starts_with(c.file.string() + ": ")) << c.what << ": " << error;
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.what << ": " << error;
    // The message has to fit on one log line, even when the broken text itself spans several.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(JsonFile::Read(c.file));  // no error string wanted: still just nullopt
  }
}

TEST_F(JsonFileTest, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
  // The "settings" folder does not exist yet, so the first write has to create it.
  const fs::path file = dir_ / "settings" / "game.json";
  const nlohmann::json first = {{"volume", 7}, {"name", "Ann"}};
  const nlohmann::json second = {{"volume", 3}, {"songs", {1, 2, 3}}};
  std::string error;
  ASSERT_TRUE(JsonFile::Write(file, first, &error)) << error;
  ASSERT_TRUE(JsonFile::Write(file, second, &error)) << error;
  EXPECT_EQ(JsonFile::Read(file), second);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);

  // A value that cannot be written leaves the old file as it was.
  EXPECT_FALSE(JsonFile::Write(file, nlohmann::json("\xff not utf-8"), &error));
  // The byte 0xff never occurs in UTF-8, so this string cannot be turned into JSON text.
  EXPECT_TRUE(error.starts_with(file.string() + ": ")) << error;
  EXPECT_EQ(JsonFile::Read(file), second);

  // A folder in the way of the file: the rename fails and the temporary is cleaned up.
  const fs::path blocked = dir_ / "blocked";
  // The folder is not empty, so a rename cannot put a file in its place; the write fails at its
  // last step, when the temporary has already been made.
  fs::create_directories(blocked / "inside");
  EXPECT_FALSE(JsonFile::Write(blocked, first, &error));
  EXPECT_TRUE(error.starts_with(blocked.string() + ": ")) << error;
  entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2);  // settings/ and blocked/
}

}  // namespace
