// The crowd's dance bursts at the end of every flight (not merged, frozen at time scale 0), a
// dancer's next dance once one has played through, and the small effect animations: the
// spinner that turns on while paused, the splash fade, the self-removal and the onset pulse.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIImage.h"
#include "music/RhythmizationManager.h"
#include "presentation/AnimationCircle.h"
#include "presentation/BlockDisapear.h"
#include "presentation/CrowdEvent.h"
#include "presentation/DancerDanceLogic.h"
#include "presentation/DebugController.h"
#include "presentation/DestroyEffect.h"
#include "presentation/FansDanceAnimation.h"
#include "rally/ObjectLogic.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

// Dance has length 1, so at speed 1 its normalized time reads directly as seconds danced: a 0.2 s
// burst adds 0.2. Clap and Wave are the sitters' states.
engine::AnimatorControllerData Dances() {
  engine::AnimatorControllerData data("crowd");
  data.AddState("Dance", "dance", 1.0, false);
  data.AddState("Clap", "clap", 0.5, true);
  data.AddState("Wave", "wave", 0.5, true);
  return data;
}

// Adds four sitters and two dancers to the match scene; the tests drive them by raising the ball's
// bounce event instead of playing a rally.
class CrowdTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    moreObjects = [](engine::Scene& s) {
      engine::GameObject& crowd = s.CreateObject("crowd");
      auto& fans = crowd.AddComponent<FansDanceAnimation>();
      fans.sitAnimation = {"Clap", "Wave"};
      fans.standAnimation = {"Dance"};
      // One entry in each list leaves one outcome whichever is picked: a burst lasts 0.2 s at
      // speed 1, which the expected times below rest on.
      fans.animTimes = {0.2f};
      fans.speedTimes = {1.0f};
      engine::AnimatorController** sitters[4] = {&fans.sitter1, &fans.sitter2, &fans.sitter3, &fans.sitter4};
      for (auto* sitter : sitters) *sitter = &s.CreateObject("fan").AddComponent<engine::AnimatorController>(Dances());
      DancerDanceLogic** dancers[2] = {&fans.dancerLogic1, &fans.dancerLogic2};
      for (auto* dancer : dancers) {
        engine::GameObject& object = s.CreateObject("dancer");
        object.AddComponent<engine::AnimatorController>(Dances());
        *dancer = &object.AddComponent<DancerDanceLogic>();
        (*dancer)->fansDanceAnimation = &fans;
      }
      s.CreateObject("crowdEvent").AddComponent<CrowdEvent>();
      s.injector().BindComponent<FansDanceAnimation>();
    };
    LoadMatch();
  }

  FansDanceAnimation& fans() const { return *engine.scene()->FindOne<FansDanceAnimation>(); }
  engine::AnimatorController& dancer(int i) const {
    return *(i == 0 ? fans().dancerLogic1 : fans().dancerLogic2)
                ->gameObject()
                .GetComponent<engine::AnimatorController>();
  }
  void FlightEnds() { ball().onBallBounce.Raise(); }
};

TEST_F(CrowdTest, EachFlightEndMovesTheDanceOnForOneBurstAndTheFirstBurstToEndStopsIt) {
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(dancer(i).currentState(), "Dance");
    EXPECT_EQ(dancer(i).speed(), 0.0) << "a dancer holds still until a burst";
  }
  const engine::AnimatorController* sitters[4] = {fans().sitter1, fans().sitter2, fans().sitter3, fans().sitter4};
  for (const auto* sitter : sitters) EXPECT_TRUE(sitter->currentState() == "Clap" || sitter->currentState() == "Wave");
  RunFrames(32);
  EXPECT_EQ(dancer(0).normalizedTime(), 0.0);

  FlightEnds();
  RunFrames(32);
  // 0.2 s is 12.8 frames of 1/64 s, so a burst ends on a whole frame near it; the tolerance is
  // that one frame plus rounding.
  EXPECT_NEAR(dancer(0).normalizedTime(), 0.2, 1.0 / 64 + 1e-9) << "0.2 s of a 1 s dance";
  EXPECT_EQ(dancer(1).normalizedTime(), dancer(0).normalizedTime());

  // Two flight ends 0.1 s apart: the first burst's end stops the dancer.
  const double before = dancer(0).normalizedTime();
  // The second burst starts 6 frames (0.094 s) into the first. Were the two joined, the dancer
  // would move on by about 0.29 s, beyond the tolerance; stopped by the first end, it moves 0.2.
  FlightEnds();
  RunFrames(6);
  FlightEnds();
  RunFrames(32);
  EXPECT_NEAR(dancer(0).normalizedTime() - before, 0.2, 1.0 / 64 + 1e-9);
}

TEST_F(CrowdTest, ABurstDoesNotRunOutWhileTheGameIsPausedAndAFinishedDanceMakesWayForTheNext) {
  FlightEnds();
  RunFrames(3);
  engine.time().SetTimeScale(0.0);
  RunFrames(64);
  EXPECT_EQ(dancer(0).speed(), 1.0) << "the burst waits with the game";
  // Read after the paused frames, so the later difference holds just the rest of the burst: 3
  // frames (0.047 s) went by before the pause, leaving about 0.153 s.
  const double paused = dancer(0).normalizedTime();
  engine.time().SetTimeScale(1.0);
  RunFrames(32);
  EXPECT_EQ(dancer(0).speed(), 0.0);
  EXPECT_NEAR(dancer(0).normalizedTime() - paused, 0.2 - 3.0 / 64, 1.0 / 64 + 1e-9);

  // Played through in bursts, the dance starts over as the only one there is, held still.
  for (int burst = 0; burst < 6; ++burst) {
    // Each burst gets 16 frames (0.25 s), enough to finish before the next. With the 0.2 s already
    // danced, six more make about 1.4 s of a 1 s dance, so a time below 0.5 means it started over.
    FlightEnds();
    RunFrames(16);
  }
  EXPECT_EQ(dancer(0).currentState(), "Dance");
  EXPECT_LT(dancer(0).normalizedTime(), 0.5);
  EXPECT_EQ(dancer(0).speed(), 0.0);
}

// Has no set-up of its own: each test fills moreObjects first and then calls LoadMatch.
class EffectAnimationsTest : public MatchSceneTest {};

TEST_F(EffectAnimationsTest, TheSpinnerTurnsOnWhileThePauseFreezesTheFadeAndTheSelfRemoval) {
  moreObjects = [](engine::Scene& s) {
    auto& spinner = s.CreateObject("spinner").AddComponent<AnimationCircle>();
    spinner.SetAnimationTime(-200.0f);  // one turn a second
    engine::GameObject& splash = s.CreateObject("splash");
    engine::Material material("splash");
    material.SetColor(BlockDisapear::kTintColor, engine::kWhite);
    // The right side of an assignment is evaluated first, so the renderer is on the object before
    // BlockDisapear is added. The local material is moved from here on.
    splash.AddComponent<BlockDisapear>().meshRenderer =
        &splash.AddComponent<engine::MeshRenderer>(engine::MeshShape::Plane, std::move(material));
    s.CreateObject("spark").AddComponent<DestroyEffect>();
  };
  LoadMatch();
  auto tint = [&] {
    return engine.scene()->FindObject("splash")->GetComponent<engine::MeshRenderer>()->material().GetColor(
        BlockDisapear::kTintColor);
  };
  auto turn = [&] { return engine.scene()->FindObject("spinner")->transform().localEulerAngles().z; };
  RunFrames(7);  // a little over 0.1 s
  EXPECT_NEAR(tint().a, 0.1f, 1e-6f);
  EXPECT_EQ(tint().r, 1.0f) << "only the alpha fades";
  engine.time().SetTimeScale(0.0);
  const float before = turn();
  RunFrames(64);
  // Compares raw angles: after 7 frames the spinner is already near 39 degrees, so this needs
  // localEulerAngles to go on past 360 rather than wrap.
  EXPECT_NEAR(turn() - before, 359.0f, 1e-2f) << "a whole turn in a second, paused, each loop going on from the last";
  RunFrames(64);
  EXPECT_NE(engine.scene()->FindObject("spark"), nullptr) << "not removed while paused";
  EXPECT_NEAR(tint().a, 0.1f, 0.011f);
  engine.time().SetTimeScale(1.0);
  // With the 7 frames before the pause this makes 71, about 1.11 s of game time, just past both
  // the 1 s removal and the 1.1 s fade.
  RunFrames(64);
  EXPECT_EQ(engine.scene()->FindObject("spark"), nullptr) << "removed 1 s of game time after it was enabled";
  EXPECT_EQ(tint().a, 0.0f) << "faded out about 1.1 s after it became active";
}

TEST_F(EffectAnimationsTest, EachOnsetActionMakesTheDebugImageJumpBackToDoubleSize) {
  moreObjects = [](engine::Scene& s) {
    auto& debug = s.CreateObject("debug").AddComponent<DebugController>();
    debug.rhythmizationManager = s.FindOne<Halvex::RhythmizationManager>();
    debug.debugImage = &s.CreateObject("debugImage").AddComponent<engine::UIImage>();
  };
  LoadMatch();
  auto scale = [&] { return engine.scene()->FindObject("debugImage")->transform().localScale(); };
  // The jump is checked with no frame in between, so it has to happen inside the call.
  rhythm().InvokeActions();
  EXPECT_EQ(scale(), engine::Vec3(2.0f, 2.0f, 0.0f));
  RunFrames(19);  // 0.3 s
  EXPECT_LT(scale().x, 2.0f);
  EXPECT_GT(scale().x, 1.0f);
  // Fired part way through the shrink, so the pulse must restart from 2 and not from the scale it
  // had reached.
  rhythm().InvokeActions();
  EXPECT_EQ(scale(), engine::Vec3(2.0f, 2.0f, 0.0f));
  RunFrames(65);
  EXPECT_EQ(scale(), engine::Vec3(1.0f, 1.0f, 0.0f));
}

}  // namespace
}  // namespace testing_match
