// The menus as the player sees them: the splash, the song list, the loading overlay, a song's
// HUD with its title, the continue offer and the result screen, each drawn offscreen from a
// game session that goes through them by pressing their controls. Each control is checked to
// be drawn where it takes its press. Set RB_LOOK_DIR to keep the frames as PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIText.h"
#include "match/GameStateManager.h"
#include "scene/session/GameSession.h"
#include "scene/builders/SplashSceneBuilder.h"
#include "services/GlobalInfos.h"
#include "tests/support/MenuSteps.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec2;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool Green(const Color& c) { return c.g > 0.55f && c.g > c.r + 0.15f && c.g > c.b + 0.1f; }
bool Purple(const Color& c) { return c.r > 0.4f && c.b > 0.55f && c.g < 0.4f; }
bool Gold(const Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; }
bool Grey(const Color& c) { return c.r > 0.3f && c.r < 0.6f && c.b > c.r; }

// The name of a song's control (built in steps: g++ 12 warns wrongly on literal + string).
std::string ControlName(std::string prefix, const std::string& title) {
  prefix += title;
  return prefix;
}

std::string Describe(const Color& c) {
  std::ostringstream text;
  text << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return text.str();
}

class ScreensLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    dir_ = fs::temp_directory_path() / ("rallybeat-screens-look-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    SessionOptions options;
    options.assetsDir = fs::path(RB_SOURCE_DIR) / "assets";
    options.dataDir = dir_ / "data";
    session_ = std::make_unique<GameSession>(options);
    std::string error;
    ASSERT_TRUE(session_->Load(&error)) << error;
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
    engine::Log::SetConsole(true);
  }

  engine::Scene& scene() { return session_->scene(); }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = scene().FindObject(name);
    return object && object->activeInHierarchy();
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) session_->Frame(Held(), 1.0 / 60.0);
  }
  engine::InputFrame Held() const { return session_->engine().input().HeldState(); }
  void Press(const std::string& control) { testsupport::PressControl(*session_, control); }
  void Render(const std::string& name) {
    renderer_.Render(&scene());
    if (const char* keep = std::getenv("RB_LOOK_DIR"))
      target_.SavePng((fs::path(keep) / ("screen-" + name + ".png")).string());
  }
  // The colour drawn where the control named `name` takes its press.
  Color ControlColour(const std::string& name) {
    const auto point = engine::FindControlPoint(scene(), name);
    EXPECT_TRUE(point) << name;
    if (!point) return {};
    // Off the label's centre, on the button's own fill.
    return target_.PixelAt(static_cast<int>(point->x) - 45, static_cast<int>(point->y) + 20);
  }

  fs::path dir_;
  std::unique_ptr<GameSession> session_;
  engine::OffscreenTarget target_{kWidth, kHeight};
  engine::Renderer renderer_{target_};
};

TEST_F(ScreensLookTest, TheSplashShowsForTwoSecondsAndThenLoadsTheGame) {
  engine::Engine engine;
  engine.RegisterScene("game", [](engine::Scene&) {});
  SplashSceneBuilder::Register(engine, "game", nullptr);
  engine.LoadSceneNow(SplashSceneBuilder::kSceneName);
  engine.RunSeconds(1.0);
  ASSERT_TRUE(engine.scene()->FindObject("splash"));
  renderer_.Render(engine.scene());
  if (const char* keep = std::getenv("RB_LOOK_DIR")) target_.SavePng((fs::path(keep) / "screen-splash.png").string());
  // The game's name in gold across the middle.
  int gold = 0;
  for (int x = 100; x < 440; x += 4) gold += Gold(target_.PixelAt(x, 528)) ? 1 : 0;
  EXPECT_GT(gold, 5);
  engine.RunSeconds(1.1);
  EXPECT_EQ(engine.scene()->name(), "game");
}

TEST_F(ScreensLookTest, EveryScreenIsDrawnWithItsControlsWhereTheyArePressed) {
  ASSERT_TRUE(session_->Start(session_->gameConfig().songsList.front(), nullptr));
  // A first launch: no current song.
  GlobalInfos::currentSongData.reset();
  session_->engine().LoadScene("match");
  session_->Frame(Held(), 1.0 / 60.0);
  EXPECT_TRUE(Shown("loading"));
  Render("loading");
  Run(1.0);
  ASSERT_TRUE(Shown("songList"));
  Render("songList");
  const std::string title = "Sunrise Drive";
  const std::string play = ControlName("Play:", title);
  EXPECT_TRUE(Green(ControlColour(play))) << Describe(ControlColour(play));

  Press(play);
  Run(1.0);
  EXPECT_EQ(GlobalInfos::currentSongData->title, title);
  EXPECT_EQ(scene().FindObject("songTitle")->GetComponent<engine::UIText>()->text(), title);
  Render("song");

  scene().FindOne<Halvex::GameStateManager>()->GameDie();
  Run(1.5);
  ASSERT_TRUE(Shown("continue"));
  Render("continue");
  EXPECT_TRUE(Green(ControlColour("Continue"))) << Describe(ControlColour("Continue"));
  Run(4.0);
  Render("continue-choice");
  EXPECT_TRUE(Grey(ControlColour("NoThanks"))) << Describe(ControlColour("NoThanks"));

  Press("NoThanks");
  Run(1.0);
  ASSERT_TRUE(Shown("result"));
  Render("result");
  EXPECT_TRUE(Green(ControlColour("Replay"))) << Describe(ControlColour("Replay"));
  EXPECT_TRUE(engine::FindControlPoint(scene(), "Home"));
  int suggestions = 0;
  for (const auto& song : session_->gameConfig().songsList) {
    const std::string control = ControlName("Suggestion:", song->title);
    if (!engine::FindControlPoint(scene(), control)) continue;
    const Color c = ControlColour(control);
    EXPECT_TRUE(Green(c) || Purple(c)) << control << ": " << Describe(c);
    ++suggestions;
  }
  EXPECT_GE(suggestions, 1);
}

}  // namespace
