// What a run writes for the player appears whole or not at all: on a full disk each output
// fails the run with the reason in words and leaves nothing behind; a target that cannot be
// written is refused before the run; and the no-display demo writes only into a folder of its
// own, whatever another user has planted in the shared folders.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

struct Ran {
  int exitCode;
  std::string out;
  std::string err;
};

class OutputsTest : public HeadlessRunTest {
 protected:
  Ran Shell(const std::string& command) const {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const int status = std::system(("(" + command + ") >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
  }
  static std::string Read(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
  std::string Game(const std::string& arguments) const {
    return "'" RB_RALLYBEAT "' " + arguments + " --data-dir '" + (dir / "data").string() + "'";
  }
  // Runs `command` with a full tmpfs at `mount` (a small one, filled up), in a mount namespace
  // of its own (no root needed where user namespaces are allowed); what the disk holds after it,
  // but the filler, goes to Left().
  Ran OnFullDisk(const fs::path& mount, const std::string& command) const {
    fs::create_directories(mount);
    const std::string at = "'" + mount.string() + "'";
    return Shell("unshare -rm sh -c \"mount -t tmpfs -o size=64k none " + at + " && (cat /dev/zero >" + at +
                 "/filler) 2>/dev/null; " + command + "; code=\\$?; ls -A " + at + " | grep -vx filler >'" +
                 Left().string() + "'; exit \\$code\"");
  }
  fs::path Left() const { return dir / "left"; }
};

TEST_F(OutputsTest, OnAFullDiskEveryOutputFailsTheRunInWordsAndLeavesNothing) {
  const fs::path full = dir / "full";
  if (OnFullDisk(full, "true").exitCode != 0) GTEST_SKIP() << "no mount namespace here for a small disk";
  const fs::path song = WriteSong("Full Disk", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 12.0f));
  const std::string play = "--headless --autoplay --song '" + song.string() + "'";
  const std::string cases[] = {
      "--report '" + (full / "r.json").string() + "'",
      "--record '" + (full / "run.input").string() + "'",
      "--audio-out '" + (full / "mix.wav").string() + "'",
      "--screenshot '" + (full / "shot.png").string() + "' --at 4",
      "--report '" + (full / "r.json").string() + "' --record '" + (full / "run.input").string() + "' --audio-out '" +
          (full / "mix.wav").string() + "'",
  };
  for (const std::string& outputs : cases) {
    SCOPED_TRACE(outputs);
    const Ran ran = OnFullDisk(full, Game(play + " " + outputs));
    EXPECT_EQ(ran.exitCode, 1) << ran.out << ran.err;
    EXPECT_NE(ran.err.find("the disk is full"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.find("rror"), std::string::npos) << "a library's words: " << ran.err;
    EXPECT_EQ(ran.out.find("wrote"), std::string::npos) << ran.out;
    EXPECT_EQ(Read(Left()), "") << "left on the disk";
  }
}

TEST_F(OutputsTest, ATargetThatCannotBeWrittenIsRefusedBeforeTheRun) {
  const fs::path song = WriteSong("Refused", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 8.0f));
  const std::string play = "--headless --autoplay --song '" + song.string() + "'";
  fs::create_directories(dir / "a-folder");
  const struct {
    std::string option;
    std::string says;
  } cases[] = {
      {"--report '" + (dir / "missing" / "r.json").string() + "'", "does not exist"},
      {"--record '" + (dir / "a-folder").string() + "'", "it is a folder"},
      {"--audio-out '" + (dir / "missing" / "mix.wav").string() + "'", "does not exist"},
      {"--screenshot '" + (dir / "missing" / "s.png").string() + "' --at 1", "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const Ran ran = Shell(Game(play + " " + c.option));
    EXPECT_EQ(ran.exitCode, 1);
    EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "") << "refused before the run";
  }
}

// Another user made the shared folders first and planted links to the player's files: in the
// runtime folder (which is not private, so it is passed over, saying why) and at the name the
// demo once used in the temporary folder. The demo writes only into a fresh folder of its own.
TEST_F(OutputsTest, TheDemoWritesOnlyIntoAFreshFolderOfItsOwnWhateverWasPlanted) {
  const fs::path shared = dir / "shared", tmp = dir / "tmp", victim = dir / "bashrc";
  fs::create_directories(shared);
  const fs::path oldName = tmp / ("rallybeat-demo-" + std::to_string(::getuid()));
  fs::create_directories(oldName);
  std::ofstream(victim) << "the player's own file\n";
  for (const fs::path& folder : {shared, oldName})
    for (const char* name : {"screenshot.png", "report.json", "data"}) fs::create_symlink(victim, folder / name);
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  if (::geteuid() == 0) {  // as root, the folder can be another user's for real
    ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(oldName.c_str(), 65534, 65534), 0);
  }
  const Ran ran =
      Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR='" + shared.string() + "' TMPDIR='" +
            tmp.string() + "' XDG_DATA_HOME='" + (dir / "xdg").string() + "' '" RB_RALLYBEAT "'");
  ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
  EXPECT_EQ(Read(victim), "the player's own file\n");
  EXPECT_NE(ran.err.find("XDG_RUNTIME_DIR (" + shared.string() + ") is not a private folder of yours"),
            std::string::npos)
      << ran.err;
  const std::string mark = "screenshot: " + tmp.string() + "/rallybeat-demo-";
  const auto at = ran.out.find(mark);
  ASSERT_NE(at, std::string::npos) << ran.out;
  const fs::path folder = fs::path(ran.out.substr(at + 12, ran.out.find('\n', at) - at - 12)).parent_path();
  EXPECT_TRUE(fs::is_regular_file(folder / "screenshot.png"));
  EXPECT_TRUE(fs::is_regular_file(folder / "report.json"));
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const fs::path& planted : {shared, oldName})
    for (const char* name : {"screenshot.png", "report.json", "data"}) EXPECT_TRUE(fs::is_symlink(planted / name));
}

}  // namespace
}  // namespace integration
