// The match scene as it is built: the court's layout against the rally's reach, the one touch
// surface that lets play run and drags the paddle, every type the composition root binds, and
// the arrival flash each destination lights.
#include <cmath>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "match/GameStateManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "players/Board.h"
#include "players/BoardViev.h"
#include "players/CharacterAnimation.h"
#include "players/MoveAIPaddle.h"
#include "presentation/BallEffects.h"
#include "presentation/CrowdEvent.h"
#include "presentation/EffectListeners.h"
#include "presentation/FansDanceAnimation.h"
#include "presentation/SFXManager.h"
#include "progress/EffectTrigger.h"
#include "rally/SpawnManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "match/TutorialManager.h"
#include "players/PaddleController.h"
#include "rally/GameSettings.h"
#include "rally/ObjectLogic.h"
#include "rally/PathManager.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/builders/CourtLayout.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

class MatchSceneTest : public HeadlessRunTest {
 protected:
  // A match loaded with no autoplayer: the test gives every frame's input.
  void LoadWithoutPlayer() {
    HeadlessRunOptions options = Options(WriteSong("Scene", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 12.0f)));
    options.player.autoplay = false;
    match = std::make_unique<HeadlessRun>(options);
    std::string error;
    ASSERT_TRUE(match->Load(&error)) << error;
  }
  engine::InputFrame Held() const { return match->engine().input().HeldState(); }
  void Frame(const engine::InputFrame& input) { match->Step(input, 1.0 / 60.0); }
  void Press(float x, float y) {
    engine::InputFrame input = Held();
    input.pointerX = x;
    input.pointerY = y;
    input.pointerPressed = input.pointerDown = true;
    Frame(input);
  }
  void Release() {
    engine::InputFrame input = Held();
    input.pointerPressed = false;
    input.pointerUp = true;
    Frame(input);
  }

  std::unique_ptr<HeadlessRun> match;
};

// Each bound type is bound and stands in the built scene, as the one component injection
// hands out; a component that only the scene's own parts ask for is in it too.
template <typename... T>
std::vector<std::pair<std::string, bool>> BoundAndPresent(engine::Scene& scene) {
  return {{typeid(T).name(), scene.injector().template IsBound<T>() && scene.FindOne<T>() != nullptr}...};
}

TEST_F(MatchSceneTest, EveryTypeTheCompositionRootBindsStandsInTheBuiltScene) {
  LoadWithoutPlayer();
  engine::Scene& scene = match->scene();
  const auto bound =
      BoundAndPresent<Halvex::RhythmizationManager, Halvex::GameStateManager, Halvex::TutorialManager,
                      Halvex::SpawnManager, MusicManager, PathManager, MoveAIPaddle, EffectTrigger, Board, BoardViev,
                      CharacterAnimation, BallEffects, FansDanceAnimation, SFXManager, PaddleController>(scene);
  EXPECT_EQ(bound.size(), 15u);
  for (const auto& [type, ok] : bound) EXPECT_TRUE(ok) << type;
  // The crowd's event is injected with the crowd it changes.
  const auto* crowdEvent = scene.FindOne<CrowdEvent>();
  ASSERT_NE(crowdEvent, nullptr);
  EXPECT_EQ(crowdEvent->fansDanceAnimation, scene.FindOne<FansDanceAnimation>());
}

TEST_F(MatchSceneTest, EachArrivalFlashesTheSpriteOfItsDestinationOnly) {
  LoadWithoutPlayer();
  engine::Scene& scene = match->scene();
  const struct {
    DestinationTargets target;
    const char* lit;  // the flash that lights; none: nothing does
  } cases[] = {
      {DestinationTargets::Player, "playerArrivalFlash"},
      {DestinationTargets::AI, "aiArrivalFlash"},
      {DestinationTargets::FromAIMiddle, "playerSideBounceFlash"},
      {DestinationTargets::FromPlayerMiddle, "opponentSideBounceFlash"},
      {DestinationTargets::MissShotPlayer, nullptr},
      {DestinationTargets::SuperShot, nullptr},
  };
  auto& spawner = *scene.FindOne<Halvex::SpawnManager>();
  Frame(Held());  // the flashes listen from their first frame
  float x = 1.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.target));
    // Each arrival at an x of its own: a flash that moves there is the one this arrival lit.
    x += 0.75f;
    spawner.onAnimationComplete.Raise({x, 3.0f, 20.0f}, c.target);
    Frame(Held());
    int lit = 0;
    for (EffectListeners* flash : scene.FindAll<EffectListeners>()) {
      const bool wanted = c.lit && flash->gameObject().name() == c.lit;
      const bool moved = std::abs(flash->transform().position().x - x) < 1e-4f;
      EXPECT_EQ(moved, wanted) << flash->gameObject().name();
      if (!moved) continue;
      ++lit;
      EXPECT_GT(flash->gameObject().GetComponent<engine::SpriteRenderer>()->color().a, 0.9f) << "shown at once";
    }
    EXPECT_EQ(lit, c.lit ? 1 : 0);
  }
}

TEST_F(MatchSceneTest, TheCourtPlacesEveryLandingWithinThePaddlesReach) {
  LoadWithoutPlayer();
  engine::Scene& scene = match->scene();
  const auto& path = *scene.FindOne<PathManager>();
  const float zPaddle = path.paddlePoint->position().z, zFromAI = path.fromAIMidPoint->position().z;
  const float zFromPaddle = path.fromPaddleMidPoint->position().z, zAI = path.AIPoint->position().z;
  EXPECT_LT(zPaddle, zFromAI);
  EXPECT_LT(zFromAI, CourtLayout::netZ);
  EXPECT_LT(CourtLayout::netZ, zFromPaddle);
  EXPECT_LT(zFromPaddle, zAI);
  for (const engine::Transform* bounce : {path.fromAIMidPoint, path.fromPaddleMidPoint}) {
    EXPECT_FLOAT_EQ(bounce->position().y, CourtLayout::tableTop + CourtLayout::ballRadius);
    EXPECT_GT(bounce->position().z, CourtLayout::tableNearZ);
    EXPECT_LT(bounce->position().z, CourtLayout::tableFarZ);
  }
  // The smash dives to the floor behind the opponent's end, past the opponent.
  EXPECT_FLOAT_EQ(CourtLayout::floorY, -7.0f);
  EXPECT_LT(CourtLayout::tableFarZ, 42.0f);
  EXPECT_LT(CourtLayout::opponentPosition.z, 42.0f);

  // The paddle at either end of its range still touches a ball landing at the widest spread,
  // and stays clear of a ball that has only just bounced on the player's half.
  const GameSettings& settings = *GameSettings::Instance();
  auto& paddle = *scene.FindOne<PaddleController>();
  EXPECT_EQ(paddle.gameObject().tag(), "Paddle");
  auto& ball = *scene.FindOne<ObjectLogic>();
  const auto* paddleBox = paddle.gameObject().GetComponent<engine::BoxCollider>();
  const auto* ballSphere = ball.gameObject().GetComponent<engine::SphereCollider>();
  ASSERT_NE(paddleBox, nullptr);
  ASSERT_NE(ballSphere, nullptr);
  const engine::Vec3 ballAt = ball.transform().position();
  for (float side : {-1.0f, 1.0f}) {
    paddle.transform().SetLocalPosition({side * settings.GetPaddleMoveRange(), 0.0f, 0.0f});
    ball.transform().SetPosition({side * settings.GetBallHitRange(), CourtLayout::paddlePoint.y, zPaddle});
    EXPECT_TRUE(engine::Collider::Overlap(*paddleBox, *ballSphere)) << "side " << side;
    ball.transform().SetPosition({side * settings.GetPaddleMoveRange(), CourtLayout::fromAIMidPoint.y, zFromAI});
    EXPECT_FALSE(engine::Collider::Overlap(*paddleBox, *ballSphere)) << "side " << side;
  }
  ball.transform().SetPosition(ballAt);
  paddle.transform().SetLocalPosition(engine::Vec3(0.0f));
}

TEST_F(MatchSceneTest, OnePressOnThePlayAreaLetsPlayRunAndStartsTheDrag) {
  LoadWithoutPlayer();
  auto& tutorial = *match->scene().FindOne<Halvex::TutorialManager>();
  auto& paddle = *match->scene().FindOne<PaddleController>();
  for (int i = 0; i < 30 && !tutorial.IsHoldingGame(); ++i) Frame(Held());
  ASSERT_TRUE(tutorial.IsHoldingGame()) << "the song start shows the tutorial";
  Frame(Held());  // the game state manager's second start shows it once more

  // A press on the scoreboard band above the play area does nothing.
  Press(270.0f, 40.0f);
  EXPECT_TRUE(tutorial.IsHoldingGame());
  EXPECT_FALSE(paddle.IsDragging());
  Release();

  Press(270.0f, 600.0f);
  EXPECT_FALSE(tutorial.IsHoldingGame());
  EXPECT_TRUE(paddle.IsDragging());
  EXPECT_EQ(match->engine().time().timeScale(), 1.0);

  // Dragging a quarter of the screen to the right moves the paddle by a quarter of R x S.
  engine::InputFrame drag = Held();
  drag.pointerX += 0.25f * static_cast<float>(drag.screenWidth);
  Frame(drag);
  Frame(Held());
  const GameSettings& settings = *GameSettings::Instance();
  EXPECT_NEAR(paddle.transform().position().x, 0.25f * settings.GetPaddleMoveRange() * settings.GetPaddleSensitivity(),
              1e-4f);

  // With the tutorial done, lifting the finger stops the drag and play goes on.
  Release();
  EXPECT_FALSE(paddle.IsDragging());
  EXPECT_FALSE(tutorial.IsHoldingGame());
  EXPECT_EQ(match->engine().time().timeScale(), 1.0);
}

}  // namespace
}  // namespace integration
