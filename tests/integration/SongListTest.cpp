// The song list's footer hint: "Drag or scroll for more songs" shows only while some panel is
// out of sight. Songs of the player's own (click songs in the data folder) lengthen the list of
// the four bundled ones: five panels still fit the list, six do not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/session/GameSession.h"
#include "services/GlobalInfos.h"
#include "tests/support/MenuSteps.h"

namespace {

namespace fs = std::filesystem;

TEST(SongListTest, TheMoreSongsHintShowsOnlyWhenSomeSongIsOutOfSight) {
  engine::Log::SetConsole(false);
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-song-list-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  struct Case {
    int ownSongs;
    bool hint;
  };
  int written = 0;
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(testing::Message() << c.ownSongs << " songs of the player's own");
    for (; written < c.ownSongs; ++written) {
      ClickSongWriter::Song song;
      song.title = "Own Song " + std::to_string(written + 1);
      song.onsets = ClickSongWriter::EvenOnsets(1.0f, 0.5f, 3.0f);
      std::string error;
      ASSERT_TRUE(ClickSongWriter::Write(dir / "data" / "songs" / ("own-" + std::to_string(written)), song, &error))
          << error;
    }
    SessionOptions options;
    options.assetsDir = fs::path(RB_SOURCE_DIR) / "assets";
    options.dataDir = dir / "data";
    auto session = std::make_unique<GameSession>(options);
    std::string error;
    ASSERT_TRUE(session->Load(&error)) << error;
    ASSERT_EQ(session->gameConfig().songsList.size(), 4u + static_cast<std::size_t>(c.ownSongs));
    testsupport::ShowSongList(*session);
    const engine::GameObject* hint = session->scene().FindObject("songListHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->activeInHierarchy(), c.hint);
  }
  fs::remove_all(dir);
  engine::Log::SetConsole(true);
}

// A song listed whole whose audio was cut off since (a copy still being written, a damaged
// disk) is refused when chosen: the game goes back to the song list and says why, and no run
// over silence stores a result.
TEST(SongListTest, ASongWhoseAudioEndsBeforeItsOnsetsIsRefusedWhenChosen) {
  engine::Log::SetConsole(false);
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-song-cut-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ClickSongWriter::Song song;
  song.title = "Cut Later";
  song.onsets = ClickSongWriter::EvenOnsets(1.0f, 0.5f, 6.0f);
  std::string error;
  const fs::path folder = dir / "data" / "songs" / "cut-later";
  ASSERT_TRUE(ClickSongWriter::Write(folder, song, &error)) << error;
  SessionOptions options;
  options.assetsDir = fs::path(RB_SOURCE_DIR) / "assets";
  options.dataDir = dir / "data";
  auto session = std::make_unique<GameSession>(options);
  ASSERT_TRUE(session->Load(&error)) << error;
  testsupport::ShowSongList(*session);
  Halvex::SongDataRef listed;
  for (const auto& s : session->gameConfig().songsList)
    if (s->title == "Cut Later") listed = s;
  ASSERT_TRUE(listed);
  fs::resize_file(folder / "clicks.wav", fs::file_size(folder / "clicks.wav") / 3);

  GlobalInfos::currentSongData = listed;  // as its PLAY button does
  session->engine().LoadScene("match");
  for (int i = 0; i < 60; ++i) session->Frame(session->engine().input().HeldState(), 1.0 / 60.0);
  EXPECT_EQ(session->refusedSong(), listed);
  EXPECT_NE(session->refusal().find("song 'Cut Later' cannot be played"), std::string::npos) << session->refusal();
  EXPECT_FALSE(session->song());
  EXPECT_FALSE(GlobalInfos::currentSongData);
  const engine::GameObject* list = session->scene().FindObject("songList");
  EXPECT_TRUE(list && list->activeInHierarchy()) << "not back at the song list";
  fs::remove_all(dir);
  engine::Log::SetConsole(true);
}

}  // namespace
