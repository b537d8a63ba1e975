// The game's window as a player meets it, on a real X display (Xvfb) with presses from xdotool:
// the first launch shows the splash and the song list, a click on a song's play control starts
// it, a miss (the developer's fail key) opens the continue offer, a click on Continue shows the
// rewarded ad's card and then the match goes on to the end of the song, and the result screen
// stores the stars and is pictured. Where to click comes from the same scene run headless. An
// audio file dropped on the window (by scripts/drop-on-window.py, as a file manager drops it)
// becomes an unlocked song of the list. Skipped where Xvfb or xdotool (or, for the drop,
// python3-xlib) is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/ui/UIPointer.h"
#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"
#include "tests/support/DropAudio.h"

namespace integration {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Window Clicks";

// A process started with /bin/sh -c, in a group of its own; killed and reaped when it goes.
class Child {
 public:
  explicit Child(const std::string& command) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // The exit code once it has ended within `seconds`, else nothing.
  std::optional<int> Wait(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

class WindowFlowTest : public HeadlessRunTest {
 protected:
  void SetUp() override {
    HeadlessRunTest::SetUp();
    if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
#if defined(__SANITIZE_ADDRESS__)
    // On a real X display SDL loads X libraries of its own and unloads them when the window
    // closes; whatever they still held then reads as a leak from an unknown module, which no
    // suppression can name. The Release suite plays this flow; the sanitizers check the same
    // screens headless (GameFlowTest).
    GTEST_SKIP() << "the window on X under AddressSanitizer reports the leaks of unloaded X libraries";
#endif
    // The player's own short song, in the data folder the game and the layout runs read.
    for (const fs::path& data : {dir / "data", dir / "layout"}) {
      ClickSongWriter::Song song;
      song.title = kTitle;
      song.onsets = ClickSongWriter::VariedOnsets(1.0f, 9.0f, 3);
      song.tailSeconds = 1.0;
      std::string error;
      ASSERT_TRUE(ClickSongWriter::Write(data / "songs" / kTitle, song, &error)) << error;
    }
  }

  // Where the control `name` is pressed, a second after the screen `screen` first shows in a
  // headless run with these options: the window shows the same 540 x 960 canvas.
  engine::Vec2 ControlOn(HeadlessRunOptions options, const std::string& screen, const std::string& name) {
    options.dataDir = dir / "layout";
    HeadlessRun run(options);
    std::string error;
    EXPECT_TRUE(run.Load(&error)) << error;
    EXPECT_TRUE(run.ScreenshotAtScreen(screen, dir / (screen + ".png"), &error)) << error;
    const auto point = engine::FindControlPoint(run.scene(), name);
    EXPECT_TRUE(point) << "no " << name << " on the " << screen << " screen";
    return point.value_or(engine::Vec2(0.0f));
  }

  std::string Log() const {
    std::stringstream text;
    text << std::ifstream(dir / "game.log").rdbuf();
    return text.str();
  }
  int LogCount(const std::string& line) const {
    const std::string log = Log();
    int count = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
  }
  // Waits until the game's log holds `line` at least `count` times.
  bool WaitForLog(const std::string& line, int count = 1, double seconds = 20.0) const {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      if (LogCount(line) >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string Xdotool(const std::string& arguments) const {
    return Output("DISPLAY=:" + std::to_string(display) + " xdotool " + arguments + " 2>&1");
  }
  void Click(const std::string& window, const engine::Vec2& at) const {
    Xdotool("mousemove --window " + window + " " + std::to_string(std::lround(at.x)) + " " +
            std::to_string(std::lround(at.y)) + " click 1");
  }
  // Presses until `line` has been logged `count` times, as a player presses again when nothing
  // happened: on a slow build a press in the first frames after the song list shows can go
  // unanswered.
  bool ClickUntilLog(const std::string& window, const engine::Vec2& at, const std::string& line, int count) const {
    for (int attempt = 0; attempt < 10; ++attempt) {
      Click(window, at);
      if (WaitForLog(line, count, 1.0)) return true;
    }
    return false;
  }

  // The virtual X server the window opens on.
  // Xvfb takes the first free display itself and writes its number once it listens, so tests
  // running side by side never pick the same one.
  std::unique_ptr<Child> StartXvfb() {
    const fs::path number = dir / "xvfb-display";
    auto xvfb = std::make_unique<Child>("exec Xvfb -displayfd 1 -screen 0 1080x1920x24 -nolisten tcp >'" +
                                        number.string() + "' 2>/dev/null");
    for (int i = 0; i < 200 && display < 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream in(number);
      std::string line;
      if (std::getline(in, line) && !in.eof() && !line.empty()) display = std::stoi(line);
    }
    EXPECT_GE(display, 0) << "Xvfb did not say which display it took";
    return xvfb;
  }
  // The game in its window on that server, with the test's data folder and log.
  std::unique_ptr<Child> StartGame(const std::string& arguments) const {
    return std::make_unique<Child>(
        "exec env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:" + std::to_string(display) +
        " SDL_AUDIODRIVER=dummy '" + RB_RALLYBEAT + "' --data-dir '" + (dir / "data").string() + "' --log '" +
        (dir / "game.log").string() + "' " + arguments + " >'" + (dir / "out").string() + "' 2>&1");
  }
  std::string GameOutput() const { return Output("cat '" + (dir / "out").string() + "'"); }

  int display = -1;
};

TEST_F(WindowFlowTest, APlayerGoesFromTheSongListThroughAContinueToTheResultWithClicks) {
  HeadlessRunOptions list = Options("");  // no song: the run shows the list and stops
  list.startDirectly = false;
  const engine::Vec2 play = ControlOn(list, "songList", std::string("Play:") + kTitle);
  HeadlessRunOptions offer = Options(dir / "layout" / "songs" / kTitle);
  offer.player.missRate = 1.0f;
  const engine::Vec2 proceed = ControlOn(offer, "continue", "Continue");
  ASSERT_FALSE(HasFailure());

  const auto xvfb = StartXvfb();
  const fs::path report = dir / "r.json", shot = dir / "result-window.png";
  const auto game = StartGame("--autoplay --dev --quit-at-end --report '" + report.string() + "' --screenshot '" +
                              shot.string() + "' --at-screen result");

  ASSERT_TRUE(WaitForLog("SCREEN: songList")) << Log() << GameOutput();
  const std::string found = Xdotool("search --sync --name 'Rally Beat'");
  const std::string window = found.substr(0, found.find('\n'));
  ASSERT_FALSE(window.empty());
  EXPECT_NE(Xdotool("getwindowgeometry " + window).find("540x960"), std::string::npos);
  ASSERT_TRUE(ClickUntilLog(window, play, "SCREEN: loading", 2)) << Log();
  // A few balls into the song, the fail key misses one; the offer's Continue asks for the ad.
  ASSERT_TRUE(WaitForLog("MOVE OBJECT", 3)) << Log();
  Xdotool("key --window " + window + " h");
  ASSERT_TRUE(WaitForLog("SCREEN: continue")) << Log();
  ASSERT_TRUE(ClickUntilLog(window, proceed, "SCREEN: ad", 1)) << Log();
  ASSERT_TRUE(WaitForLog("SCREEN: result", 1, 40.0)) << Log();
  ASSERT_EQ(game->Wait(20.0), 0) << Log() << GameOutput();

  const auto json = nlohmann::json::parse(std::ifstream(report));
  const std::vector<std::string> screens = json["screens"];
  EXPECT_EQ(screens,
            (std::vector<std::string>{"splash", "loading", "songList", "loading", "continue", "ad", "result"}));
  EXPECT_EQ(json["song"], kTitle);
  EXPECT_EQ(json["endReason"], "completed");
  EXPECT_GE(json["failures"].size(), 1u);
  EXPECT_GT(json["flights"].size(), 6u) << "the match went on after the continue";
  ASSERT_TRUE(json["storedRecord"].is_string());
  EXPECT_NE(json["storedRecord"].get<std::string>().find("stars:" + std::to_string(json["stars"].get<int>()) + ";"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(shot) && fs::file_size(shot) > 1000) << "the result screen's picture";
}

TEST_F(WindowFlowTest, AFileDroppedOnTheWindowBecomesAnUnlockedSongOfTheList) {
  if (!fs::exists("/usr/bin/python3") || std::system("/usr/bin/python3 -c 'import Xlib' 2>/dev/null") != 0)
    GTEST_SKIP() << "needs python3-xlib for scripts/drop-on-window.py";
  const fs::path file = dir / "Dropped_Beat.wav";
  ASSERT_TRUE(testsupport::WriteDropAudio(file, 6.0, false));

  const auto xvfb = StartXvfb();
  auto game = StartGame("");
  ASSERT_TRUE(WaitForLog("SCREEN: songList")) << Log() << GameOutput();
  const std::string drop =
      Output("DISPLAY=:" + std::to_string(display) + " '" + RB_SOURCE_DIR +
             "/scripts/drop-on-window.py' 'Rally Beat' '" + file.string() + "' --timeout 20 2>&1; echo \"exit $?\"");
  ASSERT_NE(drop.find("exit 0"), std::string::npos) << drop << Log();
  ASSERT_TRUE(WaitForLog("DROP: \"Dropped Beat\" joins the song list", 1, 40.0)) << Log() << GameOutput();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the new panel is filled
  game.reset();  // what the list stored is in the preference store

  // What the song list holds now, as the game lists it.
  const std::string list =
      Output("'" + std::string(RB_RALLYBEAT) + "' --list-songs --data-dir '" + (dir / "data").string() + "' 2>&1");
  const auto line = list.find("\"Dropped Beat\"");
  ASSERT_NE(line, std::string::npos) << list;
  const std::string row = list.substr(line, list.find('\n', line) - line);
  EXPECT_NE(row.find(" yes "), std::string::npos) << row;
  EXPECT_NE(row.find("user"), std::string::npos) << row;
}

// The desktop knows the installed game's window: its class (WM_CLASS) is the StartupWMClass
// of the installed desktop entry, whose Exec names the executable of a prefix off the PATH by
// its full path, and the window carries the game's icon.
TEST_F(WindowFlowTest, TheInstalledGamesWindowIsTheOneItsDesktopEntryNames) {
  if (!fs::exists("/usr/bin/xprop")) GTEST_SKIP() << "needs xprop";
  const fs::path prefix = dir / "prefix";
  ASSERT_EQ(std::system(("flock '" RB_BUILD_DIR "/.install-lock' cmake --install '" RB_BUILD_DIR "' --prefix '" +
                         prefix.string() + "' >/dev/null")
                            .c_str()),
            0);
  std::ifstream entry(prefix / "share/applications" / (std::string(RB_APP_ID) + ".desktop"));
  std::map<std::string, std::string> keys;
  for (std::string line; std::getline(entry, line);)
    if (const auto equals = line.find('='); equals != std::string::npos)
      keys[line.substr(0, equals)] = line.substr(equals + 1);
  EXPECT_EQ(keys["StartupWMClass"], RB_APP_ID);
  EXPECT_EQ(keys["Exec"], (prefix / "bin/rallybeat").string());

  const auto xvfb = StartXvfb();
  const auto game = std::make_unique<Child>(
      "exec env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u SDL_VIDEO_X11_WMCLASS "
      "DISPLAY=:" +
      std::to_string(display) + " SDL_AUDIODRIVER=dummy '" + keys["Exec"] + "' --data-dir '" + (dir / "data").string() +
      "' --frames 600 >'" + (dir / "out").string() + "' 2>&1");
  const std::string found = Xdotool("search --sync --name 'Rally Beat'");
  const std::string window = found.substr(0, found.find('\n'));
  ASSERT_FALSE(window.empty()) << GameOutput();
  const std::string xprop = "DISPLAY=:" + std::to_string(display) + " xprop -id " + window;
  const std::string wmClass = Output(xprop + " WM_CLASS");
  EXPECT_NE(wmClass.find(", \"" + keys["StartupWMClass"] + "\""), std::string::npos) << wmClass;
  EXPECT_NE(Output(xprop + " _NET_WM_ICON | head -c 200").find("_NET_WM_ICON(CARDINAL) ="), std::string::npos);
}

}  // namespace
}  // namespace integration
