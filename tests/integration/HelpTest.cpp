// The programs' help as a terminal shows it: grouped under headings, with the defaults, within
// 100 columns; a value out of range said in our words; the packaging script's usage.
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "engine/base/UnicodeText.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

// Run sends both output streams to one file and the next Run overwrites it, so Out gives the
// latest command's text only.
class HelpTest : public HeadlessRunTest {
 protected:
  int Run(const std::string& command) const {
    std::string line = command;
    line += " >'";
    line += (dir / "out").string();
    // The order matters: the error stream follows the output into the file because the output is
    // redirected first.
    line += "' 2>&1";
    const int status = std::system(line.c_str());
    // std::system returns a wait status, not the exit code itself; -1 stands for a shell that did
    // not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const {
    std::stringstream text;
    text << std::ifstream(dir / "out").rdbuf();
    return text.str();
  }
};

TEST_F(HelpTest, TheHelpIsGroupedShowsTheDefaultsAndFitsAHundredColumns) {
  for (const char* program : {"rallybeat", "rallybeat-import"}) {
    SCOPED_TRACE(program);
    ASSERT_EQ(Run(std::string("'" RB_BUILD_DIR "/app/") + program + "' --help"), 0);
    std::istringstream lines(Out());
    // A line exactly 100 columns wide still passes.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(engine::UnicodeText::DisplayWidth(line), 100) << line;
  }
  ASSERT_EQ(Run("'" RB_RALLYBEAT "' --help"), 0);
  const std::string help = Out();
  // The newlines on both sides demand a line of its own, so the same words inside a sentence do
  // not count.
  for (const char* heading : {"\nPlaying:\n", "\nHeadless runs:\n", "\nThe window:\n", "\nCalibration:\n"})
    EXPECT_NE(help.find(heading), std::string::npos) << heading;
  EXPECT_NE(help.find("the seed of every random draw of the run (default: 1)"), std::string::npos) << help;
  EXPECT_EQ(help.find("with the first unlocked song;"), std::string::npos) << "the start-up as it is";
}

TEST_F(HelpTest, AValueOutOfRangeIsSaidInOurWords) {
  EXPECT_EQ(Run("'" RB_RALLYBEAT "' --headless --autoplay --miss-rate 2"), 2);
  // The whole output is compared, so one extra line on either stream fails the test.
  EXPECT_EQ(Out(), "rallybeat: --miss-rate: 2 is not between 0 and 1 (see rallybeat --help)\n");
}

TEST_F(HelpTest, ThePackagingScriptPrintsItsUsage) {
  ASSERT_EQ(Run("'" RB_SOURCE_DIR "/scripts/make-package.sh' --help"), 0);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // check.
  EXPECT_EQ(Out().rfind("Usage: scripts/make-package.sh", 0), 0u) << Out();
  EXPECT_NE(Run("'" RB_SOURCE_DIR "/scripts/make-package.sh' --bogus"), 0);
}

}  // namespace
}  // namespace integration
