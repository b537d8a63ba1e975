// The menus played with the keyboard: the arrows show and move a focus between the controls of
// the topmost screen and Enter presses the focused one; a mouse press hides the ring; in a match
// the arrows steer and nothing takes the focus.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "scene/menus/MenuFocus.h"
#include "scene/menus/PauseMenu.h"
#include "scene/session/GameSession.h"
#include "services/GlobalInfos.h"
#include "tests/integration/HeadlessRunFixture.h"
#include "tests/support/MenuSteps.h"

namespace integration {
namespace {

class KeyboardMenusTest : public HeadlessRunTest {
 protected:
  void SetUp() override {
    HeadlessRunTest::SetUp();
    SessionOptions options;
    options.assetsDir = Options("").assetsDir;
    options.dataDir = dir / "data";
    session = std::make_unique<GameSession>(options);
    std::string error;
    ASSERT_TRUE(session->Load(&error)) << error;
    testsupport::ShowSongList(*session);
  }
  void TearDown() override {
    session.reset();
    HeadlessRunTest::TearDown();
  }
  MenuFocus& focus() { return *session->scene().FindOne<MenuFocus>(); }
  std::string Focused() { return focus().focused() ? focus().focused()->gameObject().name() : ""; }
  bool RingShown() {
    const engine::GameObject* ring = session->scene().FindObject("focusRingFrame");
    return ring && ring->activeInHierarchy();
  }
  void Key(engine::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) testsupport::PressKey(*session, key);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
      session->Frame(session->engine().input().HeldState(), 1.0 / 60.0);
  }

  std::unique_ptr<GameSession> session;
};

TEST_F(KeyboardMenusTest, ArrowsMoveAVisibleFocusOverTheSongListAndEnterPlaysTheFocusedSong) {
  const std::string first = session->gameConfig().songsList.front()->title;
  EXPECT_FALSE(RingShown());
  Key(engine::Key::Down);  // the first arrow shows the focus on the list's first PLAY
  EXPECT_TRUE(RingShown());
  EXPECT_EQ(Focused(), "Play:" + first);
  Key(engine::Key::Up);  // up to the header's controls
  EXPECT_TRUE(Focused() == "syncControl" || Focused() == "Settings") << Focused();
  Key(engine::Key::Right);
  EXPECT_EQ(Focused(), "Settings");
  Key(engine::Key::Left);
  EXPECT_EQ(Focused(), "syncControl");
  Key(engine::Key::Down);
  EXPECT_EQ(Focused(), "Play:" + first);

  // The mouse hides the ring; the next arrow brings it back where it was.
  testsupport::PressControl(*session, "songScroll");
  EXPECT_FALSE(RingShown());
  Key(engine::Key::Down);
  EXPECT_TRUE(RingShown());
  EXPECT_EQ(Focused(), "Play:" + first);

  Key(engine::Key::Enter);
  Run(1.0);
  ASSERT_TRUE(GlobalInfos::currentSongData);
  EXPECT_EQ(GlobalInfos::currentSongData->title, first);
}

TEST_F(KeyboardMenusTest, ThePauseCardAndTheSettingsPanelAreDrivenByKeysAndAMatchTakesNoFocus) {
  const std::string first = session->gameConfig().songsList.front()->title;
  Key(engine::Key::Enter);  // no focus shown yet: Enter presses the default, the first PLAY
  Run(3.0);
  ASSERT_TRUE(GlobalInfos::currentSongData);
  auto* pause = session->scene().FindOne<PauseMenu>();
  ASSERT_TRUE(pause && pause->CanPause());
  Key(engine::Key::Right);  // a push lets play run, as a touch does
  Key(engine::Key::Down);  // the match: the arrows steer, nothing is focused
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(RingShown());

  Key(engine::Key::Escape);
  ASSERT_TRUE(pause->IsPaused());
  Key(engine::Key::Down);
  EXPECT_EQ(Focused(), "Resume");
  Key(engine::Key::Down, 2);
  EXPECT_EQ(Focused(), "PauseSettings");
  Key(engine::Key::Enter);
  ASSERT_TRUE(session->scene().FindObject("settingsPanel")->activeInHierarchy());
  Key(engine::Key::Down);  // the panel is the topmost screen now
  const std::string onPanel = Focused();
  EXPECT_NE(onPanel, "");
  EXPECT_NE(onPanel, "PauseSettings");
  Key(engine::Key::Escape);  // back to the pause card; the next arrow starts on RESUME again
  EXPECT_FALSE(session->scene().FindObject("settingsPanel")->activeInHierarchy());
  EXPECT_TRUE(pause->IsPaused());
  Key(engine::Key::Up);
  EXPECT_EQ(Focused(), "Resume");
  Key(engine::Key::Enter);
  EXPECT_TRUE(pause->IsCountingDown());
}

}  // namespace
}  // namespace integration
