// Titles beyond ASCII, from the command line: a song imported as "Café Déjà Vu ♪" keeps its
// letters in its folder's name, is found by its title in another case, and lines up in the
// song list; a title that only looks like one the game lists is refused, --force or not.
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "engine/base/UnicodeText.h"
#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

using namespace std::string_literals;

class TitlesTest : public HeadlessRunTest {
 protected:
  int Run(const std::string& program, const std::string& arguments) const {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" RB_BUILD_DIR "/app/";
    for (const std::string& part : {program, "' "s, arguments, " --data-dir '"s, (dir / "data").string(), "' >'"s,
                                    (dir / "out").string(), "' 2>&1"s})
      command += part;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const {
    std::stringstream text;
    text << std::ifstream(dir / "out").rdbuf();
    return text.str();
  }
};

TEST_F(TitlesTest, ATitleBeyondAsciiIsKeptFoundAndLinedUpAndItsLookAlikesAreRefused) {
  const fs::path clicks = WriteSong("Clicks", ClickSongWriter::VariedOnsets(1.0f, 30.0f, 5)) / "clicks.wav";
  const std::string title = "Café Déjà Vu ♪";
  std::string audio = "'";
  audio += clicks.string();
  audio += "'";
  ASSERT_EQ(Run("rallybeat-import", audio + " --title '" + title + "'"), 0) << Out();
  EXPECT_TRUE(fs::is_regular_file(dir / "data/songs/cafe-deja-vu/song.json")) << Out();

  for (const std::string& alike :
       {"Café Déjà Vu ♪ "s, "Café\u00a0Déjà Vu ♪"s, "Low Tide "s, "\uff2c\uff4f\uff57 \uff34\uff49\uff44\uff45"s}) {
    SCOPED_TRACE(alike);
    std::string arguments = audio;
    arguments += " --force --title '";
    arguments += alike;
    arguments += "'";
    EXPECT_EQ(Run("rallybeat-import", arguments), 1);
    EXPECT_NE(Out().find("looks like the title of the song"), std::string::npos) << Out();
  }

  ASSERT_EQ(Run("rallybeat", "--list-songs"), 0) << Out();
  std::istringstream list(Out());
  int column = -1, rows = 0;
  for (std::string line; std::getline(list, line);) {
    const auto at = line.find("  yes");
    if (line.rfind("\"", 0) != 0 || at == std::string::npos) continue;
    const int shown = engine::UnicodeText::DisplayWidth(line.substr(0, at));
    if (column < 0) column = shown;
    EXPECT_EQ(shown, column) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 3) << Out();  // two bundled songs unlocked, and ours

  std::string play = "--headless --autoplay --song 'CAFÉ DÉJÀ VU ♪' --report '";
  play += (dir / "r.json").string();
  play += "'";
  EXPECT_EQ(Run("rallybeat", play), 0) << Out();
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(dir / "r.json"))["song"], title);
}

}  // namespace
}  // namespace integration
