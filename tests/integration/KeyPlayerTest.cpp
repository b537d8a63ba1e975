// A player on the keyboard: a scripted key player holds Left or Right (never the mouse) to bring
// the paddle under the landing the court has drawn for the coming ball, and lets go once it is
// there. At the keys' steering speed it reaches every landing of every bundled song: no miss,
// three stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "match/GameStateManager.h"
#include "match/TutorialManager.h"
#include "players/PaddleController.h"
#include "rally/GameSettings.h"
#include "rally/ObjectLogic.h"
#include "rally/PathManager.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

class KeyPlayerTest : public HeadlessRunTest {};

// The keys of the next frame: the direction towards the landing, held until the paddle is within
// `near` of it; a push to let play run whenever the tutorial gate holds it.
engine::InputFrame KeysTowardsTheLanding(HeadlessRun& run, bool& pushedForGate) {
  engine::InputFrame in = run.engine().input().HeldState();
  const engine::Key left = engine::Key::Left, right = engine::Key::Right;
  const bool wasLeft = in.keysHeld.Has(left), wasRight = in.keysHeld.Has(right);
  in.keysHeld.Clear();
  auto* tutorial = run.scene().FindOne<Halvex::TutorialManager>();
  if (tutorial && tutorial->IsHoldingGame() && !Halvex::GameStateManager::die && !Halvex::GameStateManager::finish) {
    if (!pushedForGate) {
      in.keysHeld.Set(right);
      in.keysDown.Set(right);
    }
    pushedForGate = !pushedForGate;  // up again on the next frame, so the next push goes down
    return in;
  }
  const auto* path = run.scene().FindOne<PathManager>();
  const auto* paddle = run.scene().FindOne<PaddleController>();
  const float range = GameSettings::Instance()->GetPaddleMoveRange();
  const float target = std::clamp(path->GetPaddlePoint().x, -range, range);
  const float gap = target - paddle->transform().position().x;
  constexpr float kNear = 0.25f;
  if (gap > kNear) {
    in.keysHeld.Set(right);
    in.keysDown.Set(right, !wasRight);
  } else if (gap < -kNear) {
    in.keysHeld.Set(left);
    in.keysDown.Set(left, !wasLeft);
  }
  return in;
}

TEST_F(KeyPlayerTest, HeldArrowKeysReachEveryLandingOfEveryBundledSong) {
  for (const char* title : {"Low Tide", "Neon Rush", "Sunrise Drive", "Top Spin"}) {
    SCOPED_TRACE(title);
    HeadlessRunOptions options = Options(title);
    options.player.autoplay = false;
    HeadlessRun run(options);
    std::string error;
    ASSERT_TRUE(run.Load(&error)) << error;
    bool pushedForGate = false;
    long keyFrames = 0;
    // Where the paddle stands against the landing whenever a ball reaches the player's end.
    float worstGap = 0.0f;
    int arrivals = 0;
    auto* ball = run.scene().FindOne<ObjectLogic>();
    ASSERT_NE(ball, nullptr);
    ball->onFlightArrived.Subscribe(&worstGap, 0, [&](DestinationTargets target) {
      if (target != DestinationTargets::Player) return;
      const float range = GameSettings::Instance()->GetPaddleMoveRange();
      const float landing = std::clamp(run.scene().FindOne<PathManager>()->GetPaddlePoint().x, -range, range);
      worstGap =
          std::max(worstGap, std::fabs(landing - run.scene().FindOne<PaddleController>()->transform().position().x));
      ++arrivals;
    });
    while (!run.stopped()) {
      const engine::InputFrame in = KeysTowardsTheLanding(run, pushedForGate);
      keyFrames += !in.keysHeld.Empty();
      EXPECT_FALSE(in.pointerPressed);
      run.Step(in, options.frameSeconds);
    }
    const RunReport& report = run.report();
    EXPECT_EQ(report.endReason, RunReport::EndReason::completed);
    EXPECT_TRUE(report.failures.empty()) << "first miss at " << report.failures.front().audioTime << " s";
    EXPECT_EQ(report.stars, 3);
    EXPECT_GT(report.flights.size(), 50u);
    EXPECT_GT(keyFrames, 100);  // it did steer
    EXPECT_GT(arrivals, 20);
    EXPECT_LE(worstGap, 0.3f) << "the paddle was still on its way to a landing when the ball came";
  }
}

}  // namespace
}  // namespace integration
