// Rally Beat installed like a Linux game: `cmake --install` into a temporary prefix gives the
// executables, the assets, a valid desktop entry and AppStream metainfo and the icon at the
// usual sizes, and the installed game plays a song headless from its prefix's assets, keeping
// its data in the XDG data directory.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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
  std::string Output() const {
    std::stringstream text;
    text << std::ifstream(dir / "out").rdbuf();
    return text.str();
  }
};

TEST_F(InstallTest, TheInstalledGamePlaysFromItsPrefixAndKeepsItsDataInTheXdgFolder) {
  const fs::path prefix = dir / "prefix", xdg = dir / "xdg";
  ASSERT_EQ(Shell("cmake --install '" RB_BUILD_DIR "' --prefix '" + prefix.string() + "'"), 0) << Output();
  const std::string id = RB_APP_ID;
  for (const fs::path& file :
       {prefix / "bin/rallybeat", prefix / "bin/rallybeat-import", prefix / "share/rallybeat/settings.json",
        prefix / "share/rallybeat/config.json", prefix / ("share/applications/" + id + ".desktop"),
        prefix / ("share/metainfo/" + id + ".metainfo.xml")})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor" / size / "apps" / (id + ".png"))) << size;
  // Both checkers come with the project's packages (deps/debian-packages.txt).
  EXPECT_EQ(Shell("desktop-file-validate '" + (prefix / ("share/applications/" + id + ".desktop")).string() + "'"), 0)
        << Output();
  EXPECT_EQ(Shell("appstreamcli validate --no-net '" + (prefix / ("share/metainfo/" + id + ".metainfo.xml")).string() +
                    "'"),
              0)
        << Output();

  // The installed game reads the prefix's song list: with one song left in it, that is the list.
  std::ofstream(prefix / "share/rallybeat/config.json") << R"({"musicDelay": 0.0, "songsList": ["sunrise-drive"]})";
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
  EXPECT_FALSE(fs::exists(prefix / "share/rallybeat/preferences.db"));
}

}  // namespace
}  // namespace integration
