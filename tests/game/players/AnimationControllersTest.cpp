/*
 * Checks that the animation controllers in the JSON files and the code that drives them agree on
 * names and behaviour. The first tests work on controllers alone: they load each file, fire its
 * triggers, flip its run bools and step time by hand with Advance. The last one plays a scripted
 * rally in a full match and looks for "ANIM:" warnings in the log. The LostGame state is not left
 * once entered, so the script saves the opponent's loss for the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/base/Log.h"
#include "players/CharacterAnimation.h"
#include "players/MoveAIPaddle.h"
#include "players/PaddleController.h"
#include "services/GlobalInfos.h"
#include "tests/game/players/AnimatorWatch.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using Data = engine::AnimatorControllerData;
using testing_players::Raise;
using testing_players::TriggerCount;

// Keeps the warnings that contain "ANIM:" anywhere, in log order. Callers compare the whole list
// with an empty one, so a failure prints the offending lines rather than just a count.
std::vector<std::string> AnimWarnings(const engine::LogCapture& log) {
  std::vector<std::string> found;
  for (const auto& line : log.Warnings())
    if (line.find("ANIM:") != std::string::npos) found.push_back(line);
  return found;
}

class AnimationControllersTest : public MatchSceneTest {};

TEST_F(AnimationControllersTest, TheShippedDescriptionsLoadCleanly) {
  // The capture is opened before the files are read, so that warnings given while loading them
  // count as well.
  engine::LogCapture log;
  for (const char* file : {"player.json", "opponent.json", "ball.json"}) {
    const Data data = ShippedController(file);
    EXPECT_FALSE(data.states().empty()) << file;
    engine::AnimatorController controller(data);
    EXPECT_EQ(controller.currentState(), data.defaultState()) << file;
  }
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
}

// Every stroke is quick enough for a rally and goes back to standing when it is through.
TEST_F(AnimationControllersTest, EveryTriggerPlaysItsStrokeAndReturnsToIdle) {
  for (const char* file : {"player.json", "opponent.json"}) {
    const Data data = ShippedController(file);
    // The triggers are taken from the file itself, so one added there is tested without a change
    // here. Its state has to carry the same name as the trigger.
    for (const auto& parameter : data.parameters()) {
      if (parameter.type != Data::ParameterType::Trigger) continue;
      // A new controller for each trigger makes every stroke begin in the default state, untouched
      // by the stroke before it.
      engine::AnimatorController controller(data);
      controller.SetTrigger(parameter.name);
      controller.Advance(frameSeconds);
      EXPECT_EQ(controller.currentState(), parameter.name) << file;
      // LostGame is the one state with no way back: another trigger and a full second must not
      // leave it. The length and return checks below do not apply to it.
      if (parameter.name == "LostGame") {
        controller.SetTrigger("Forhend");
        controller.Advance(1.0);
        EXPECT_EQ(controller.currentState(), "LostGame") << "the beaten opponent stays in its losing animation";
        continue;
      }
      EXPECT_LT(controller.currentClipLength(), 0.5) << file << " " << parameter.name;
      // The bound of 64 frames keeps a state that never ends from hanging the test. The check
      // after the loop then reports it.
      for (int i = 0; i < 64 && controller.currentState() == parameter.name; ++i) controller.Advance(frameSeconds);
      EXPECT_EQ(controller.currentState(), "Idle") << file << " " << parameter.name;
    }
  }
}

TEST_F(AnimationControllersTest, RunsFollowTheirBoolsBothWays) {
  struct Case {
    const char* file;
    const char* left;
    const char* right;
  };
  for (const Case& c : {Case{"player.json", "RunLeft", "RunRight"}, Case{"opponent.json", "RunLeftAI", "RunRightAI"}}) {
    engine::AnimatorController controller(ShippedController(c.file));
    controller.SetBool(c.right, true);
    controller.Advance(frameSeconds);
    EXPECT_EQ(controller.currentState(), c.right);
    // Both bools change before a single Advance, so the controller has to turn from one run to the
    // other within one frame, without a frame of Idle between.
    controller.SetBool(c.right, false);
    controller.SetBool(c.left, true);
    controller.Advance(frameSeconds);
    EXPECT_EQ(controller.currentState(), c.left);
    controller.SetBool(c.left, false);
    controller.Advance(frameSeconds);
    EXPECT_EQ(controller.currentState(), "Idle");
  }
}

// A rally played through every entry point of the player, the opponent and the ball: every
// name the code sends exists in the shipped controllers.
TEST_F(AnimationControllersTest, AScriptedRallyUsesOnlyNamesTheControllersDefine) {
  engine::LogCapture log;
  LoadMatch();
  StartSong(MakeSong("Rally", {3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f}, 8.0));
  // Both serves of the match start have to let go of the ball first, or their triggers would mix
  // with the strokes scripted below.
  RunUntil([&] { return log.Count("SERVE_4") == 2; });

  CharacterAnimation& player = character();
  paddle().onPaddleMove.Raise(3.0f, 0.05f);
  RunFrames(4);
  paddle().onPaddleMove.Raise(1.0f, -0.05f);
  RunFrames(4);
  paddle().onPaddleMove.Raise(1.0f, 0.0f);
  paddle().OnMouseButtonUp();
  // A flight of 0.2 s is shorter than the 0.3 s lead of a stroke, so each bounce below is answered
  // at once.
  spawner().animationTime = 0.2f;
  for (float side : {1.0f, -1.0f}) {
    paddle().transform().SetLocalPosition({side, 0.0f, 0.0f});
    // The character reads the paddle's position once per frame, so without this frame the stroke
    // would be chosen by the old side.
    RunFrames(1);
    Raise(ball().onFromAIFloorHit);
    RunFrames(30);
  }
  EXPECT_EQ(TriggerCount(*player.animator, "Backhend"), 1) << "the script reached the backhand";
  player.SuperShot();
  for (engine::Key key : {engine::Key::P, engine::Key::L, engine::Key::B, engine::Key::Q}) PressKey(key);
  // The closing stroke is drawn from several super attacks, so it is repeated to give more than
  // one of them a chance to come up.
  for (int i = 0; i < 8; ++i) player.StrikeOnTheEndTure();
  player.PlayerMissShotAnimationReset();
  player.UnParentBallAfterPlayerServe();

  MoveAIPaddle& ai = opponent();
  GlobalInfos::musicLength = 1.0f;
  spawner().animationTime = 0.3f;
  Raise(ball().onPlayerHit);
  RunFrames(20);
  Raise(ball().onFromPlayerFloorHit);
  RunFrames(20);
  // The opponent is moved between two floor hits because the final checks want both a forehand and
  // a backhand from it. The 20 frames last about 0.31 s, enough for the 0.2 s move to finish.
  ai.MoveAIPaddleToBallPosition(-5.0f, 0.2f);
  RunFrames(20);
  Raise(ball().onFromPlayerFloorHit);
  RunFrames(20);
  PressKey(engine::Key::T);
  ai.AIStarServe();
  ai.UnParentBallAfterServeAI();
  ai.ScaleEnemy();
  // This comes after all the opponent's strokes, since the losing animation would not give way to
  // any of them.
  ai.OnWinGame();
  RunFrames(30);

  EXPECT_EQ(AnimWarnings(log), std::vector<std::string>{});
  // The script did reach the strokes it meant to.
  EXPECT_GE(TriggerCount(*ai.animator, "Forhend"), 1);
  EXPECT_GE(TriggerCount(*ai.animator, "Backhend"), 1);
  EXPECT_EQ(ai.animator->currentState(), "LostGame");
}

}  // namespace
}  // namespace testing_match
