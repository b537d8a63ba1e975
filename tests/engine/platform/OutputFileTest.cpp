/*
 * Checks an output file whose target keeps its old content until a commit succeeds, and a check
 * that tells beforehand whether a path can be written. Data goes in through Open, Write and
 * Commit, or through WriteAll in one call; a reported failure or a missing Commit must leave the
 * target as it was. Entries lists the test's folder, so a temporary file left behind shows up as
 * an extra name.
 */
#include "engine/platform/OutputFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rallybeat-output-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // A folder without write permission would keep its entries from being deleted, so the
    // permission comes back first. The error code swallows the failure in tests that made no such
    // folder.
    fs::permissions(dir / "locked", fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  static std::string Read(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

// A link planted where the file is to go is replaced, never written through.
TEST_F(OutputFileTest, ReplacesALinkAtTheTargetAndLeavesWhatItPointsToAlone) {
  const fs::path victim = dir / "victim", target = dir / "report.json";
  std::ofstream(victim) << "the player's own file";
  fs::create_symlink(victim, target);
  std::string error;
  ASSERT_TRUE(engine::OutputFile::WriteAll(target, "{}\n", &error)) << error;
  EXPECT_EQ(Read(victim), "the player's own file");
  // is_symlink looks at the link itself, not at what it points to, so this shows that a regular
  // file took the link's place.
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(Read(target), "{}\n");
  EXPECT_EQ(Entries(), (std::vector<fs::path>{"report.json", "victim"})) << "no temporary file left behind";
}

// Until it is committed whole, the old file stays; a failed writer leaves it as it was, and
// nothing beside it.
TEST_F(OutputFileTest, AFileThatFailsLeavesTheOldOneAndSaysWhyInWords) {
  const fs::path target = dir / "mix.wav";
  std::ofstream(target) << "old";
  std::string error;
  {
    engine::OutputFile file(target);
    ASSERT_TRUE(file.Open(&error)) << error;
    ASSERT_TRUE(file.Write("new, half", 9));
    EXPECT_EQ(Read(target), "old");
    // Stands for an error on the side that produces the data. From here on Write and Commit
    // refuse, and the code given becomes the reason in the message: ENOSPC reads as "the disk is
    // full".
    file.WriterFailed(ENOSPC);
    EXPECT_FALSE(file.Write("more", 4));
    EXPECT_FALSE(file.Commit(&error));
  }
  EXPECT_EQ(error, "cannot write " + target.string() + ": the disk is full");
  EXPECT_EQ(Read(target), "old");
  {
    // Leaving the block without Commit has to discard the new data and remove its temporary.
    engine::OutputFile abandoned(target);  // as a run that stops before it is done
    ASSERT_TRUE(abandoned.Open(&error)) << error;
    abandoned.Write("new", 3);
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), (std::vector<fs::path>{"mix.wav"}));
}

TEST_F(OutputFileTest, ChecksTheTargetBeforeARun) {
  fs::create_directories(dir / "folder");
  fs::create_directories(dir / "locked");
  // Listing and entering stay allowed, but creating a file inside does not, except for root, whose
  // expected answer is therefore empty.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  std::ofstream(dir / "plain") << "x";
  // Opening a FIFO for writing normally waits for a reader, so the check has to recognise its type
  // rather than try it. The link shows that a link's destination is looked at as well.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "pipe", dir / "to-pipe");
  const bool root = ::geteuid() == 0;  // root may write in any folder
  const struct {
    fs::path target;
    std::string says;  // empty: it can be written
  } cases[] = {
      {dir / "shot.png", ""},
      {dir / "plain", ""},
      {dir / "missing" / "r.json", "the folder " + (dir / "missing").string() + " does not exist"},
      {dir / "plain" / "r.json", (dir / "plain").string() + " is not a folder"},
      {dir / "folder", "it is a folder"},
      {dir / "folder" / "..", "it names a folder, not a file"},
      {dir / "locked" / "r.json", root ? "" : "you may not write there"},
      {dir / "pipe", "is a FIFO, not a regular file"},
      {dir / "to-pipe", "is a FIFO, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
  };
  for (const auto& c : cases) {
    const std::string problem = engine::OutputFile::Check(c.target);
    if (c.says.empty()) {
      EXPECT_EQ(problem, "") << c.target;
    } else {
      // rfind with position 0 tests for a prefix: the message must begin with the path exactly as
      // the caller gave it.
      EXPECT_EQ(problem.rfind("cannot write " + c.target.string() + ": ", 0), 0u) << problem;
      EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
  }
  // The check accepted this file, yet must not have emptied it by opening it for writing.
  EXPECT_EQ(Read(dir / "plain"), "x") << "a check writes nothing";
}

}  // namespace
