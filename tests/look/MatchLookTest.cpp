// The match as the player sees it: a bundled song played headless by the autoplayer and drawn
// offscreen at a few moments, with the table, the ball in flight and the progress bar checked
// where the camera and the HUD layout put them. Set RB_LOOK_DIR to keep the frames as PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "presentation/PaintingManager.h"
#include "rally/ObjectLogic.h"
#include "scene/builders/CourtLayout.h"
#include "scene/run/HeadlessRun.h"
#include "scene/court/BallShadow.h"
#include "scene/run/MatchScreenshot.h"
#include "scene/court/PaddleVisual.h"
#include "scene/court/PlayerFigure.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

const fs::path kAssets = fs::path(RB_SOURCE_DIR) / "assets";
constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool Bluish(const Color& c) { return c.b > c.r + 0.25f && c.b > 0.45f; }
bool Whiteish(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
bool Orange(const Color& c) { return c.r > 0.6f && c.r > c.g + 0.15f && c.g > c.b + 0.1f; }
bool Green(const Color& c) { return c.g > 0.6f && c.g > c.r + 0.15f && c.g > c.b + 0.15f; }
bool Dark(const Color& c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.35f; }
// White with a light wash of the table's blue.
bool PaleBlue(const Color& c) { return c.r > 0.7f && c.b > c.r + 0.08f; }

std::string Describe(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class MatchLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    dir_ = fs::temp_directory_path() / ("rallybeat-look-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    HeadlessRunOptions options;
    options.assetsDir = kAssets;
    options.song = "Sunrise Drive";
    options.startDirectly = true;
    options.dataDir = dir_ / "data";
    options.player.autoplay = true;
    match_ = std::make_unique<HeadlessRun>(options);
    std::string error;
    ASSERT_TRUE(match_->Load(&error)) << error;
  }
  void TearDown() override {
    match_.reset();
    fs::remove_all(dir_);
    engine::Log::SetConsole(true);
  }

  void RunTo(double seconds) {
    while (match_->engine().time().time() < seconds && match_->Step()) {
    }
  }
  void Render(const std::string& name) {
    renderer_.Render(match_->engine().scene());
    if (const char* keep = std::getenv("RB_LOOK_DIR"))
      target_.SavePng((fs::path(keep) / ("look-" + name + ".png")).string());
  }
  engine::CameraView View() {
    return engine::CameraView::Of(*match_->scene().FindFirst<engine::Camera>(), {0, 0, kWidth, kHeight});
  }
  std::optional<Vec2> Screen(const Vec3& world) { return View().WorldToScreen(world); }
  Color At(const Vec2& p) { return target_.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)); }
  // A ball in flight over the court, well above the table and not behind the net's band, and
  // over the middle half of the table: near either end a stroke's sparks may lie over it.
  std::optional<Vec3> BallInFlight() {
    const float quarter = 0.25f * (CourtLayout::tableFarZ - CourtLayout::tableNearZ);
    for (ObjectLogic* logic : match_->scene().FindAll<ObjectLogic>(false)) {
      const Vec3 p = logic->transform().position();
      if (p.y > CourtLayout::tableTop + 1.0f && p.z > CourtLayout::tableNearZ + quarter &&
          p.z < CourtLayout::tableFarZ - quarter)
        return p;
    }
    return std::nullopt;
  }

  // Whether the player may stand over `spot` on screen: the figure stands left of the paddle
  // it holds, its head some 240 px above its hand.
  bool BehindThePlayer(const Vec2& spot) {
    const PlayerFigure* player = match_->scene().FindObject("player")->GetComponent<PlayerFigure>();
    const auto hand = Screen(player->HandPosition());
    return hand && spot.x < hand->x + 40.0f && spot.y > hand->y - 240.0f;
  }

  bool NearABall(const Vec3& spot) {
    for (ObjectLogic* logic : match_->scene().FindAll<ObjectLogic>(false)) {
      const Vec3 p = logic->transform().position();
      if (std::hypot(p.x - spot.x, p.z - spot.z) < 3.0f) return true;
    }
    return false;
  }

  fs::path dir_;
  std::unique_ptr<HeadlessRun> match_;
  engine::OffscreenTarget target_{kWidth, kHeight};
  engine::Renderer renderer_{target_};
};

TEST_F(MatchLookTest, TheTableItsLinesTheBallAndTheProgressBarShowWhereTheyStand) {
  const double moments[] = {6.0, 20.0, 45.0};
  int ballsSeen = 0;
  float lastFill = -1.0f;
  for (double at : moments) {
    SCOPED_TRACE("at " + std::to_string(at) + " s");
    RunTo(at);
    Render(std::to_string(static_cast<int>(at)));

    // The table top beyond the paddle on both sides of the centre line (where no ball or
    // shadow lies over it), and the white line along its right edge past the net.
    int tableChecked = 0;
    for (float x : {-0.5f * CourtLayout::tableHalfWidth, 0.5f * CourtLayout::tableHalfWidth}) {
      // Past the net, where the player standing at the near end does not reach on screen.
      const Vec3 spot{x, CourtLayout::tableTop, 26.0f};
      if (NearABall(spot)) continue;
      const auto top = Screen(spot);
      ASSERT_TRUE(top);
      if (BehindThePlayer(*top)) continue;
      EXPECT_TRUE(Bluish(At(*top))) << "table at " << x << ": " << Describe(At(*top));
      ++tableChecked;
    }
    EXPECT_GE(tableChecked, 1);
    const auto edge = Screen({CourtLayout::tableHalfWidth - 0.14f, CourtLayout::tableTop, 24.0f});
    ASSERT_TRUE(edge);
    EXPECT_TRUE(Whiteish(At(*edge))) << Describe(At(*edge));

    // The ball in flight is drawn orange at its centre.
    for (int frame = 0; frame < 120 && !BallInFlight(); ++frame) match_->Step();
    if (const auto ball = BallInFlight()) {
      Render(std::to_string(static_cast<int>(at)) + "-ball");
      const auto centre = Screen(*ball);
      ASSERT_TRUE(centre);
      EXPECT_TRUE(Orange(At(*centre))) << "ball at " << centre->x << ", " << centre->y << ": " << Describe(At(*centre));
      ++ballsSeen;
    }

    // The bar: bright up to the song's progress, the dark track after it.
    auto* bar = match_->scene().FindObject("progressBar");
    ASSERT_NE(bar, nullptr);
    const float fill = bar->GetComponent<engine::UIImage>()->fillAmount();
    const engine::Rect rect = bar->GetComponent<engine::RectTransform>()->canvasRect();
    EXPECT_GT(fill, lastFill);
    lastFill = fill;
    const float y = rect.y + 0.5f * rect.height;
    const float end = rect.x + fill * rect.width;
    if (fill * rect.width > rect.height) {
      const Color filled = At({end - 0.5f * rect.height, y + 2.0f});
      EXPECT_TRUE(Green(filled)) << Describe(filled);
    }
    // Past the fill, between the star slots.
    const float empty = std::max(end + rect.height, rect.x + 0.15f * rect.width);
    if (empty < rect.x + 0.25f * rect.width ||
        (empty > rect.x + 0.35f * rect.width && empty < rect.x + 0.55f * rect.width)) {
      const Color track = At({empty, y});
      EXPECT_TRUE(Dark(track)) << Describe(track);
    }
  }
  EXPECT_GE(ballsSeen, 2);
  EXPECT_GT(lastFill, 0.2f);
}

// The landing map in the lower right corner shows the table from above where the painter puts
// the landings: its top washed blue, the net across it, white beside it, and by then the paint
// of the landings past both of its ends. Without the table it was a blank white card.
TEST_F(MatchLookTest, TheLandingMapShowsTheTableWithThePaintPastItsEnds) {
  RunTo(20.0);
  Render("landing-map");
  const engine::Rect map =
      match_->scene().FindObject("paintBoard")->GetComponent<engine::RectTransform>()->canvasRect();
  const PaintingManager& painter = *match_->scene().FindFirst<PaintingManager>();
  // The painter's own mapping from the court (x across, z along) to the map, its foot the near end.
  auto onMap = [&](float x, float z) {
    return Vec2(map.x + (x - painter.courtCorner.x) / painter.courtSize.x * map.width,
                map.y + map.height - (z - painter.courtCorner.y) / painter.courtSize.y * map.height);
  };
  const float half = CourtLayout::tableHalfWidth;
  const float length = CourtLayout::tableFarZ - CourtLayout::tableNearZ;
  for (float z : {CourtLayout::tableNearZ + 0.3f * length, CourtLayout::tableFarZ - 0.3f * length})
    for (float x : {-0.5f * half, 0.5f * half}) {
      const Color top = At(onMap(x, z));
      EXPECT_TRUE(PaleBlue(top)) << "table at " << x << ", " << z << ": " << Describe(top);
    }
  const Color net = At(onMap(-0.5f * half, CourtLayout::netZ));
  EXPECT_TRUE(Dark(net)) << Describe(net);
  const float beside = 0.5f * (half + painter.courtCorner.x + painter.courtSize.x);
  for (float x : {-beside, beside}) {
    const Color floor = At(onMap(x, CourtLayout::netZ));
    EXPECT_TRUE(Whiteish(floor)) << "beside the table at " << x << ": " << Describe(floor);
  }
  // Past each end of the table some pixel is painted.
  auto paintedBetween = [&](float z0, float z1) {
    int painted = 0;
    for (float z = z0; z < z1; z += 0.25f)
      for (float x = -half; x < half; x += 0.25f)
        if (!Whiteish(At(onMap(x, z)))) ++painted;
    return painted;
  };
  EXPECT_GT(paintedBetween(painter.courtCorner.y, CourtLayout::tableNearZ - 0.5f), 0) << "the player's end";
  EXPECT_GT(paintedBetween(CourtLayout::tableFarZ + 0.5f, painter.courtCorner.y + painter.courtSize.y), 0)
      << "the opponent's end";
}

// Both players hold their paddle by its handle in every frame of a whole song: through the
// runs after the drag, the strokes, the serve and the finishing smash.
TEST_F(MatchLookTest, EachPlayersHandHoldsItsPaddlesHandleInEveryFrameOfASong) {
  const PlayerFigure* figures[2] = {match_->scene().FindObject("player")->GetComponent<PlayerFigure>(),
                                    match_->scene().FindObject("opponent")->GetComponent<PlayerFigure>()};
  const engine::AnimatorController* player =
      match_->scene().FindObject("player")->GetComponent<engine::AnimatorController>();
  // The player's paddle is the one the drag moves; the opponent draws its own in its hand.
  const PaddleVisual* paddle = match_->scene().FindObject("paddleBlade")->GetComponent<PaddleVisual>();
  float worst[2] = {0.0f, 0.0f};
  std::set<std::string> statesSeen, statesDrawn;
  int frames = 0;
  do {
    ++frames;
    statesSeen.insert(player->currentState());
    // One picture of the middle of each of the player's moves (kept with RB_LOOK_DIR).
    if (player->normalizedTime() > 0.45 && statesDrawn.insert(player->currentState()).second)
      Render("hold-" + player->currentState());
    for (int i = 0; i < 2; ++i) {
      const auto hand = Screen(figures[i]->HandPosition());
      const auto handle = Screen(i == 0 ? paddle->HandlePosition() : figures[i]->HeldHandlePosition());
      ASSERT_TRUE(hand && handle) << "figure " << i << " behind the camera at frame " << frames;
      const float apart = std::hypot(hand->x - handle->x, hand->y - handle->y);
      if (apart > worst[i]) worst[i] = apart;
      ASSERT_LE(apart, 12.0f) << (i == 0 ? "player" : "opponent") << " at " << match_->engine().time().time()
                              << " s in state " << (i == 0 ? player->currentState() : "");
    }
  } while (match_->Step());
  EXPECT_GT(frames, 60 * 60) << "a whole song";
  for (const char* state : {"RunLeft", "RunRight", "Forhend", "Backhend", "Serve", "SuperAtack2"})
    EXPECT_TRUE(statesSeen.count(state)) << state << " was never played";
  // How close they came, for the test's XML output.
  RecordProperty("worstPlayerPx", std::to_string(worst[0]));
  RecordProperty("worstOpponentPx", std::to_string(worst[1]));
}

TEST_F(MatchLookTest, TheScreenshotOfARunningMatchIsWritten) {
  RunTo(3.0);
  const fs::path file = dir_ / "shot.png";
  std::string error;
  EXPECT_TRUE(MatchScreenshot::Save(match_->scene(), file.string(), &error, 270, 480)) << error;
  EXPECT_GT(fs::file_size(file), 1000u);
}

// Every state the two controllers can be in has a pose of its own (a state name the figure does
// not know would stand idle), and the poses move with the clip's time.
TEST(PlayerFigurePose, EveryControllerStateIsPosedAndMovesThroughItsClip) {
  const PlayerFigure::Pose idle = PlayerFigure::PoseFor("Idle", 0.0, 0.0f);
  auto same = [](const PlayerFigure::Pose& a, const PlayerFigure::Pose& b) {
    return a.torso == b.torso && a.rightArm == b.rightArm && a.leftArm == b.leftArm && a.leftLeg == b.leftLeg &&
           a.lean == b.lean && a.lift == b.lift;
  };
  for (const char* file : {"player.json", "opponent.json"}) {
    const auto controller = nlohmann::json::parse(std::ifstream(kAssets / "controllers" / file));
    for (const auto& state : controller.at("states")) {
      const std::string name = state.at("name");
      SCOPED_TRACE(std::string(file) + " " + name);
      const PlayerFigure::Pose early = PlayerFigure::PoseFor(name, 0.1, 3.0f);
      const PlayerFigure::Pose late = PlayerFigure::PoseFor(name, 0.6, 3.0f);
      if (name != "Idle") {
        EXPECT_FALSE(same(late, idle));
      }
      if (name != "Lost") {
        EXPECT_FALSE(same(early, late));
      }
    }
  }
  // Runs lean toward their own side; a lost point bends the body forward.
  EXPECT_GT(PlayerFigure::PoseFor("RunRight", 0.3, 4.0f).lean, 0.0f);
  EXPECT_LT(PlayerFigure::PoseFor("RunLeftAI", 0.3, -4.0f).lean, 0.0f);
  EXPECT_GT(PlayerFigure::PoseFor("Lost", 0.5, 0.0f).torso.x, 25.0f);
}

TEST(BallShadowLook, LiesOnTheTableOverItAndOnTheFloorBeyondAndFadesWithHeight) {
  EXPECT_EQ(BallShadow::SurfaceUnder(0.0f, 10.0f), CourtLayout::tableTop);
  EXPECT_EQ(BallShadow::SurfaceUnder(CourtLayout::tableHalfWidth + 1.0f, 10.0f), CourtLayout::floorY);
  EXPECT_EQ(BallShadow::SurfaceUnder(0.0f, CourtLayout::tableNearZ - 1.0f), CourtLayout::floorY);
  EXPECT_GT(BallShadow::OpacityAt(0.0f), BallShadow::OpacityAt(4.0f));
  EXPECT_GT(BallShadow::OpacityAt(4.0f), 0.0f);
  EXPECT_EQ(BallShadow::OpacityAt(BallShadow::kFadeHeight + 1.0f), 0.0f);
}

}  // namespace
