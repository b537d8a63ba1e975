// Audio files dropped on the window while the song list shows: each is imported on the drop
// queue's worker, the list shows the import's panel with its progress, and the finished song is
// listed, unlocked, and plays from its panel. Refused files show their reason for a while. The
// files are made here: a click track over a tone (a song) and silence (no song). Set
// RB_LOOK_DIR to keep a frame of the import in progress as a PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/DropImportQueue.h"
#include "app/DropWording.h"
#include "app/SongDrop.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "scene/session/GameSession.h"
#include "scene/run/MatchScreenshot.h"
#include "services/GlobalInfos.h"
#include "tests/support/DropAudio.h"
#include "tests/support/MenuSteps.h"

namespace {

namespace fs = std::filesystem;
using app::DropImportQueue;

std::string ControlName(std::string prefix, const std::string& title) {
  prefix += title;
  return prefix;
}

TEST(DropImportQueueTest, ATitleComesFromTheFileNameAndOnlyAudioFilesAreTried) {
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-drop-names-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* name : {"Loud.FLAC", "___.wav", "notes.txt"}) std::ofstream(dir / name) << "x";
  // What the player reads: the file's name and a plain sentence, never the folder it came from.
  fs::create_directories(dir / "Album.ogg");
  struct Case {
    std::string file, title, refusal;  // refusal: a part of the reason, or empty
  };
  for (const Case& c :
       {Case{"Loud.FLAC", "Loud", ""}, Case{"___.wav", "", "Rename ___.wav first: its name gives the song no title"},
        Case{"notes.txt", "notes", "notes.txt is not an audio file we can read"},
        Case{"Night_Walk.mp3", "Night Walk", "Night_Walk.mp3 is no longer there"},
        Case{"Album.ogg", "Album", "Album.ogg is a folder, not an audio file"}}) {
    const fs::path file = dir / c.file;
    EXPECT_EQ(DropImportQueue::TitleFor(file), c.title) << c.file;
    const std::string refusal = DropImportQueue::Refusal(file);
    if (c.refusal.empty())
      EXPECT_EQ(refusal, "") << c.file;
    else
      EXPECT_EQ(refusal, c.refusal) << c.file;
    EXPECT_EQ(refusal.find(dir.string()), std::string::npos) << refusal;
  }
  fs::remove_all(dir);
}

// Every refusal the importer names is told with the file's name alone: no folder, no flag.
TEST(DropWordingTest, EveryRefusalIsAPlayersSentenceWithoutPathOrFlag) {
  using tools::ImportProblem;
  const fs::path file = fs::path("/home/someone/Music") / "Night_Walk.mp3";
  for (ImportProblem kind :
       {ImportProblem::other, ImportProblem::cutOff, ImportProblem::outOfMemory, ImportProblem::badTitle,
        ImportProblem::titleTaken, ImportProblem::songExists, ImportProblem::unreadable, ImportProblem::tooShort,
        ImportProblem::nothingToPlayTo, ImportProblem::cannotWrite}) {
    const std::string sentence = app::DropWording::Refused({kind, 72.4, 220.0}, file, "Night Walk");
    SCOPED_TRACE(sentence);
    EXPECT_FALSE(sentence.empty());
    EXPECT_EQ(sentence.find("/home"), std::string::npos);
    EXPECT_EQ(sentence.find("--"), std::string::npos);
  }
  EXPECT_EQ(app::DropWording::Refused({ImportProblem::cutOff, 72.4, 220.0}, file, "Night Walk"),
            "Night_Walk.mp3 is cut off: only 72 s of its 220 s are there");
  EXPECT_EQ(app::DropWording::Refused({ImportProblem::cutOff, 72.4, 0.0}, file, "Night Walk"),
            "Night_Walk.mp3 is cut off: it stops partway, after 72 s");
  EXPECT_EQ(app::DropWording::Refused({ImportProblem::songExists}, file, "Night Walk"),
            "Night Walk is already in your songs");
}

class SongDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    dir_ = fs::temp_directory_path() / ("rallybeat-drop-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(testsupport::WriteDropAudio(song_, 8.0, false));
    ASSERT_TRUE(testsupport::WriteDropAudio(silence_, 8.0, true));
    SessionOptions options;
    options.assetsDir = fs::path(RB_SOURCE_DIR) / "assets";
    options.dataDir = dir_ / "data";
    session_ = std::make_unique<GameSession>(options);
    std::string error;
    ASSERT_TRUE(session_->Load(&error)) << error;
    drop_ = &session_->engine().AddSystem<app::SongDrop>(*session_);
    testsupport::ShowSongList(*session_);
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
    engine::Log::SetConsole(true);
  }

  engine::Scene& scene() { return session_->scene(); }
  engine::InputFrame Held() const { return session_->engine().input().HeldState(); }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = scene().FindObject(name);
    return object && object->activeInHierarchy();
  }
  void Frame() { session_->Frame(Held(), 1.0 / 60.0); }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) Frame();
  }
  // Frames, a little apart in real time, until nothing imports; `each` looks at every frame.
  template <typename Look>
  void RunUntilImported(Look each) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!drop_->queue().idle() && std::chrono::steady_clock::now() < giveUp) {
      Frame();
      each();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(drop_->queue().idle()) << "the import did not finish";
    Frame();  // the frame that takes the finished import
  }
  // With RB_LOOK_DIR set, the screen as it is now, under `name` there.
  void KeepPicture(const std::string& name) {
    const char* keep = std::getenv("RB_LOOK_DIR");
    if (!keep) return;
    std::string error;
    EXPECT_TRUE(MatchScreenshot::Save(scene(), (fs::path(keep) / name).string(), &error)) << error;
  }
  fs::path dir_;
  fs::path song_ = fs::temp_directory_path() / ("rallybeat-drop-" + std::to_string(::getpid())) / "Night_Walk.wav";
  fs::path silence_ = fs::temp_directory_path() / ("rallybeat-drop-" + std::to_string(::getpid())) / "quiet.wav";
  std::unique_ptr<GameSession> session_;
  app::SongDrop* drop_ = nullptr;
};

TEST_F(SongDropTest, ADroppedFileBecomesAnUnlockedSongThatPlaysAtOnce) {
  const std::size_t songsBefore = session_->gameConfig().songsList.size();
  drop_->Drop(song_.string());
  bool panelSeen = false, shotTaken = false;
  float lastFill = 0.0f;
  RunUntilImported([&] {
    if (!Shown("importPanel")) return;
    panelSeen = true;
    EXPECT_EQ(scene().FindObject("importTitle")->GetComponent<engine::UIText>()->text(), "Night Walk");
    EXPECT_NE(scene().FindObject("importStage")->GetComponent<engine::UIText>()->text().find("Importing: "),
              std::string::npos);
    const float fill = scene().FindObject("importBar")->GetComponent<engine::UIImage>()->fillAmount();
    EXPECT_GE(fill, lastFill) << "the progress bar went back";
    lastFill = fill;
    if (const char* keep = std::getenv("RB_LOOK_DIR"); keep && !shotTaken && fill > 0.3f) {
      std::string error;
      shotTaken = MatchScreenshot::Save(scene(), (fs::path(keep) / "screen-drop.png").string(), &error);
      EXPECT_TRUE(shotTaken) << error;
    }
  });
  EXPECT_TRUE(panelSeen) << "the list never showed the import";
  EXPECT_FALSE(Shown("importPanel"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "songs" / "night-walk" / "song.json"));
  ASSERT_EQ(session_->gameConfig().songsList.size(), songsBefore + 1);
  EXPECT_EQ(session_->gameConfig().songsList.back()->title, "Night Walk");
  EXPECT_NE(drop_->notice().find("\"Night Walk\" is in the song list"), std::string::npos) << drop_->notice();

  Run(0.2);  // the panel's unlock check
  testsupport::PressControl(*session_, ControlName("Play:", "Night Walk"));
  Run(1.0);
  ASSERT_TRUE(GlobalInfos::currentSongData);
  EXPECT_EQ(GlobalInfos::currentSongData->title, "Night Walk");
  EXPECT_EQ(scene().FindObject("songTitle")->GetComponent<engine::UIText>()->text(), "Night Walk");
}

TEST_F(SongDropTest, DropsWaitTheirTurnAndARefusedFileShowsItsReasonForAFewSeconds) {
  const std::size_t songsBefore = session_->gameConfig().songsList.size();
  drop_->Drop(song_.string());
  drop_->Drop(silence_.string());
  // One imports, the other waits for it.
  EXPECT_EQ(drop_->queue().waiting() + (drop_->queue().current() ? 1 : 0), 2);
  drop_->Drop((dir_ / "notes.txt").string());
  Frame();
  EXPECT_EQ(drop_->notice(), "notes.txt is not an audio file we can read");
  EXPECT_TRUE(Shown("dropNotice"));

  RunUntilImported([] {});
  EXPECT_EQ(drop_->notice(), "This track has no beat to play to");
  ASSERT_EQ(session_->gameConfig().songsList.size(), songsBefore + 1);
  EXPECT_EQ(session_->gameConfig().songsList.back()->title, "Night Walk");
  EXPECT_FALSE(fs::exists(dir_ / "data" / "songs" / "quiet"));

  Run(app::SongDrop::kNoticeSeconds + 0.2);
  EXPECT_EQ(drop_->notice(), "");
  EXPECT_FALSE(Shown("dropNotice"));
}

// Files that cannot be songs are told in a player's words; the importer's own reason, with its
// paths, stays in the log.
TEST_F(SongDropTest, ARefusalIsTheFilesNameInAPlayersSentence) {
  const fs::path broken = dir_ / "broken.mp3";
  std::ofstream(broken) << "this is not audio at all, only some text in a file named like a song";
  const fs::path shortOne = dir_ / "Blip.wav";
  ASSERT_TRUE(testsupport::WriteDropAudio(shortOne, 2.0, false));
  const struct {
    fs::path file;
    const char* sentence;
  } cases[] = {{broken, "broken.mp3 is not an audio file we can read"},
               {shortOne, "Blip.wav is too short to play: a song needs at least 5 seconds"},
               {silence_, "This track has no beat to play to"}};
  for (const auto& c : cases) {
    engine::LogCapture log;
    drop_->Drop(c.file.string());
    RunUntilImported([] {});
    EXPECT_EQ(drop_->notice(), c.sentence);
    if (c.file == broken) KeepPicture("screen-drop-refusal.png");
    bool precise = false;
    for (const std::string& line : log.Lines())
      precise = precise || (line.rfind("DROP: refused: ", 0) == 0 && line.find(dir_.string()) != std::string::npos);
    EXPECT_TRUE(precise) << "the log keeps the importer's reason, with the file's path";
  }
}

// A file whose title a song of the list has asks first: a bundled song stays (KEEP BOTH only),
// a song of the player's own may be replaced.
TEST_F(SongDropTest, ATitleAlreadyListedAsksToReplaceOrKeepBoth) {
  const fs::path lowTide = dir_ / "Low_Tide.wav";
  fs::copy_file(song_, lowTide);
  drop_->Drop(lowTide.string());
  RunUntilImported([] {});
  EXPECT_EQ(drop_->question(), "Low Tide is already in your songs");
  EXPECT_TRUE(Shown("dropQuestion"));
  KeepPicture("screen-drop-question.png");
  EXPECT_FALSE(Shown("DropReplace")) << "a bundled song is never replaced";
  const std::size_t songsBefore = session_->gameConfig().songsList.size();
  testsupport::PressControl(*session_, "DropKeepBoth");
  EXPECT_EQ(drop_->question(), "");
  RunUntilImported([] {});
  ASSERT_EQ(session_->gameConfig().songsList.size(), songsBefore + 1);
  EXPECT_EQ(session_->gameConfig().songsList.back()->title, "Low Tide 2");

  // The player's own song, dropped again: REPLACE keeps one song of that title.
  drop_->Drop(song_.string());
  RunUntilImported([] {});
  drop_->Drop(song_.string());
  RunUntilImported([] {});
  EXPECT_EQ(drop_->question(), "Night Walk is already in your songs");
  ASSERT_TRUE(Shown("DropReplace"));
  testsupport::PressControl(*session_, "DropReplace");
  RunUntilImported([] {});
  int nightWalks = 0;
  for (const auto& song : session_->gameConfig().songsList) nightWalks += song->title == "Night Walk" ? 1 : 0;
  EXPECT_EQ(nightWalks, 1);
  EXPECT_NE(drop_->notice().find("\"Night Walk\" is in the song list"), std::string::npos) << drop_->notice();

  // CANCEL leaves everything as it was.
  drop_->Drop(song_.string());
  RunUntilImported([] {});
  testsupport::PressControl(*session_, "DropCancel");
  Frame();
  EXPECT_EQ(drop_->question(), "");
  EXPECT_FALSE(Shown("dropQuestion"));
}

// A notice shows over whatever screen is up: in the match it covers the landing map in the
// corner, which it crosses, and nothing of the map shows through it.
TEST_F(SongDropTest, ANoticeInTheMatchCoversTheLandingMap) {
  Run(0.2);
  testsupport::PressControl(*session_, ControlName("Play:", "Sunrise Drive"));
  Run(1.0);
  drop_->Drop((dir_ / "notes.txt").string());
  Frame();
  ASSERT_TRUE(Shown("dropNotice"));
  ASSERT_TRUE(Shown("paintBoard"));
  const engine::Rect map = scene().FindObject("paintBoard")->GetComponent<engine::RectTransform>()->canvasRect();
  const engine::Rect strip = scene().FindObject("dropNoticeStrip")->GetComponent<engine::RectTransform>()->canvasRect();
  ASSERT_LT(strip.y, map.y + map.height) << "the strip crosses the map";
  engine::OffscreenTarget target;  // the canvas's own size: one pixel per canvas unit
  engine::Renderer renderer(target);
  renderer.Render(&scene());
  // Inside the map and the strip, clear of the line's text: the strip's own colour.
  const engine::Color under =
      target.PixelAt(static_cast<int>(map.x + 3.0f), static_cast<int>(map.y + map.height - 4.0f));
  const auto want = DropPanelBuilder::kNoticeFill.ToBytes(), got = under.ToBytes();
  for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(got[channel], want[channel], 2) << "channel " << channel;
}

}  // namespace
