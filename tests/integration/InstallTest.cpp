// Rally Beat installed like a Linux game: `cmake --install` into a temporary prefix gives the
// executables, the assets where games keep theirs, a valid desktop entry and AppStream metainfo
// and the icon at the usual sizes, and the installed game plays a song headless from its
// prefix's assets, keeping its data in the XDG data directory, never among the assets.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

class InstallTest : public HeadlessRunTest {
 protected:
  // Runs `command` with its output in the test's folder; the exit code.
  int Shell(const std::string& command) const {
    const int status = std::system((command + " >'" + (dir / "out").string() + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return Read(dir / "out"); }
  // Installs the build into `prefix` and keeps its manifest (the build has one for every
  // install, so installs of tests side by side take turns).
  int Install(const fs::path& prefix) const {
    std::string command =
        "flock '" RB_BUILD_DIR "/.install-lock' sh -c \"cmake --install '" RB_BUILD_DIR "' --prefix '";
    command += prefix.string();
    command += "' && cp '" RB_BUILD_DIR "/install_manifest.txt' '";
    command += (dir / "manifest").string();
    command += "'\"";
    return Shell(command);
  }
  static std::string Read(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
  static std::vector<fs::path> FilesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (!entry.is_directory()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_F(InstallTest, TheInstalledGamePlaysFromItsPrefixAndKeepsItsDataInTheXdgFolder) {
  const fs::path prefix = dir / "prefix", xdg = dir / "xdg";
  ASSERT_EQ(Install(prefix), 0) << Output();
  const std::string id = RB_APP_ID;
  for (const fs::path& file :
       {prefix / "bin/rallybeat", prefix / "bin/rallybeat-import", prefix / "share/games/rallybeat/settings.json",
        prefix / "share/games/rallybeat/config.json", prefix / ("share/applications/" + id + ".desktop"),
        prefix / ("share/metainfo/" + id + ".metainfo.xml")})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  for (const fs::path& file : FilesUnder(prefix)) EXPECT_NE(file.filename(), "truth.json") << "a test file: " << file;
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor" / size / "apps" / (id + ".png"))) << size;
  // Both checkers come with the project's packages (deps/debian-packages.txt).
  EXPECT_EQ(Shell("desktop-file-validate '" + (prefix / ("share/applications/" + id + ".desktop")).string() + "'"), 0)
      << Output();
  EXPECT_EQ(
      Shell("appstreamcli validate --no-net '" + (prefix / ("share/metainfo/" + id + ".metainfo.xml")).string() + "'"),
      0)
      << Output();

  // The installed game reads the prefix's song list: with one song left in it, that is the list.
  std::ofstream(prefix / "share/games/rallybeat/config.json")
      << R"({"musicDelay": 0.0, "songsList": ["sunrise-drive"]})";
  const std::string game = "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + xdg.string() +
                           "' '" + (prefix / "bin/rallybeat").string() + "'";
  ASSERT_EQ(Shell(game + " --list-songs"), 0) << Output();
  EXPECT_NE(Output().find("1 song;"), std::string::npos) << Output();
  const fs::path report = dir / "r.json";
  ASSERT_EQ(Shell(game + " --headless --autoplay --song 'sunrise drive' --report '" + report.string() + "'"), 0)
      << Output();
  const auto json = nlohmann::json::parse(std::ifstream(report));
  EXPECT_EQ(json["song"], "Sunrise Drive");
  EXPECT_EQ(json["endReason"], "completed");
  EXPECT_TRUE(fs::is_regular_file(xdg / "rallybeat" / "preferences.db"));
  EXPECT_FALSE(fs::exists(prefix / "share/games/rallybeat/preferences.db"));
}

// The README's own install, into ~/.local of a home of the test's own with XDG_DATA_HOME unset:
// the assets and the player's data lie in two folders apart. Then with the data folder set to
// the assets folder itself, the game keeps the data in a subfolder of its own and says so once;
// and either way no import replaces a bundled song, not even with --force.
TEST_F(InstallTest, AHomeInstallKeepsTheAssetsApartFromThePlayersDataAndItsBundledSongs) {
  const fs::path home = dir / "home", local = home / ".local";
  const fs::path assets = local / "share/games/rallybeat", data = local / "share/rallybeat";
  ASSERT_EQ(Install(local), 0) << Output();
  const std::vector<fs::path> installed = FilesUnder(assets);
  const std::string bundledSong = Read(assets / "songs/low-tide/song.json");
  ASSERT_FALSE(bundledSong.empty());
  auto run = [&](const std::string& program, const std::string& xdgDataHome, const std::string& arguments) {
    const std::string xdg = xdgDataHome.empty() ? "-u XDG_DATA_HOME" : "XDG_DATA_HOME='" + xdgDataHome + "'";
    return Shell("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY " + xdg + " HOME='" + home.string() + "' '" +
                 (local / "bin" / program).string() + "' " + arguments);
  };
  const std::string otherAudio = "'" + (assets / "songs/sunrise-drive/sunrise-drive.ogg").string() + "'";
  const struct {
    const char* what;
    std::string xdgDataHome;
    fs::path dataFolder;
  } cases[] = {
      {"XDG_DATA_HOME unset", "", data},
      {"the data folder is the assets folder", (local / "share/games").string(), assets / "player-data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run("rallybeat", c.xdgDataHome, "--list-songs"), 0) << Output();
    const std::string first = Output();
    EXPECT_NE(first.find("4 songs; yours are read from " + (c.dataFolder / "songs").string()), std::string::npos)
        << first;
    EXPECT_EQ(first.find("twice"), std::string::npos) << first;
    EXPECT_EQ(first.find("kept apart") != std::string::npos, c.dataFolder != data) << first;
    ASSERT_EQ(run("rallybeat", c.xdgDataHome, "--list-songs"), 0) << Output();
    EXPECT_EQ(Output().find("kept apart"), std::string::npos) << "said once: " << Output();
    EXPECT_TRUE(fs::is_regular_file(c.dataFolder / "preferences.db"));
    for (const char* force : {"", " --force"}) {
      EXPECT_EQ(run("rallybeat-import", c.xdgDataHome, otherAudio + " --title 'low tide'" + force), 1) << Output();
      EXPECT_NE(Output().find("refused: the game already lists a bundled song titled \"Low Tide\""), std::string::npos)
          << Output();
    }
    EXPECT_EQ(Read(assets / "songs/low-tide/song.json"), bundledSong);
  }
  EXPECT_FALSE(fs::exists(assets / "preferences.db"));
  EXPECT_FALSE(fs::exists(assets / "songs/low-tide-2"));
  std::vector<fs::path> assetsNow = FilesUnder(assets);
  std::erase_if(assetsNow,
                [&](const fs::path& file) { return file.string().starts_with((assets / "player-data").string()); });
  EXPECT_EQ(assetsNow, installed) << "only the player's own subfolder was added among the assets";
}

// Undoing the install leaves no file of it and no folder it emptied, and keeps what is not its
// own: the player's data (in the XDG folder, and in the player's subfolder beside the assets)
// and another program's file in a shared folder.
TEST_F(InstallTest, UninstallRemovesWhatTheInstallPutAndNeverThePlayersData) {
  const fs::path prefix = dir / "prefix", xdg = dir / "xdg";
  ASSERT_EQ(Install(prefix), 0) << Output();
  std::ofstream(prefix / "share/applications/another.desktop") << "[Desktop Entry]\n";
  for (const fs::path& data : {xdg, prefix / "share/games"})
    ASSERT_EQ(Shell("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + data.string() + "' '" +
                    (prefix / "bin/rallybeat").string() + "' --list-songs"),
              0)
        << Output();
  const fs::path ownData = prefix / "share/games/rallybeat/player-data";
  ASSERT_TRUE(fs::is_regular_file(ownData / "preferences.db"));

  ASSERT_EQ(Shell("'" RB_SOURCE_DIR "/scripts/uninstall.sh' '" + (dir / "manifest").string() + "'"), 0) << Output();
  std::ifstream manifest(dir / "manifest");
  for (std::string file; std::getline(manifest, file);) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::is_regular_file(xdg / "rallybeat/preferences.db"));
  EXPECT_TRUE(fs::is_regular_file(ownData / "preferences.db"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/another.desktop"));
  for (const char* emptied :
       {"bin", "share/icons", "share/metainfo", "share/man", "share/doc", "share/games/rallybeat/songs"})
    EXPECT_FALSE(fs::exists(prefix / emptied)) << emptied;
  EXPECT_TRUE(fs::is_directory(prefix));
}

}  // namespace
}  // namespace integration
