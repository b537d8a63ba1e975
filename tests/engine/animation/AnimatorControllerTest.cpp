/*
 * Plays an AnimatorController on an object in a real scene and steps the engine by frames to check
 * its states, triggers, timing and history. Load registers a scene around a description, loads it
 * and points animator at the new component, so a test can swap in another description halfway.
 * Triggers and parameters that are set take effect when the next frame runs, whereas Play changes
 * the state at once. Most tests use the player description below; the last one reads its own from
 * JSON, with deliberate mistakes in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorControllerData;
using Entry = AnimatorController::HistoryEntry;
using Kind = AnimatorController::HistoryEntry::Kind;

// At this step a 0.5 s clip lasts 30 frames and the 0.25 s "flinch" 15.
constexpr double kFrame = 1.0 / 60.0;

// A player: idles, swings on a trigger and goes back when the swing clip ends, flinches from
// any state on "Hit"; "Win" has no way out.
AnimatorControllerData PlayerDescription() {
  AnimatorControllerData data("Player");
  // Added first, which makes it the state the controller begins in, as no default is named. The
  // arguments after the name are the clip, its length in seconds and whether it loops.
  data.AddState("Idle", "idle", 1.0, true);
  data.AddState("Swing", "swing_forehand", 0.5, false);
  data.AddState("Hit", "flinch", 0.25, false);
  data.AddState("Win", "cheer", 0.5, false);
  data.AddTrigger("Swing");
  data.AddTrigger("Hit");
  data.AddTransition("Idle", "Swing").WhenTrigger("Swing");
  data.AddTransition("Swing", "Idle").OnClipEnd();
  data.AddTransition(AnimatorControllerData::kAnyState, "Hit").WhenTrigger("Hit");
  data.AddTransition("Hit", "Idle").OnClipEnd();
  return data;
}

class AnimatorControllerTest : public ::testing::Test {
 protected:
  void Load(AnimatorControllerData data) {
    // The description is captured by value, because the scene keeps this function and runs it when
    // the scene is loaded, not here.
    engine.RegisterScene("court",
                         [data](engine::Scene& s) { s.CreateObject("player").AddComponent<AnimatorController>(data); });
    engine.LoadSceneNow("court");
    // Loading replaces the scene, so the pointer from an earlier Load must be fetched anew.
    animator = engine.scene()->FindFirst<AnimatorController>();
  }
  void SetUp() override { Load(PlayerDescription()); }

  engine::Engine engine;
  AnimatorController* animator = nullptr;
};

TEST_F(AnimatorControllerTest, NormalizedTimeFollowsGameTimeTimesSpeedAndOnlyWhileEnabled) {
  struct Case {
    const char* state;
    double speed;
    bool enabled;
    int frames;
    double expected;
  };
  // The expected value is frames / 60 * speed / clip length. "Win" for 15 frames gives 0.25 / 0.5
  // = 0.5, and at speed 2 it gives 1.0; "Idle" for 90 frames gives 1.5 / 1.0 = 1.5.
  const Case cases[] = {
      {"Win", 1.0, true, 15, 0.5},  {"Win", 1.0, true, 30, 1.0},  // reaches 1 after its 0.5 s clip
      {"Win", 1.0, true, 90, 1.0},                                 // and stays there: it does not loop
      {"Win", 2.0, true, 15, 1.0},  {"Win", 0.0, true, 30, 0.0},
      {"Win", 1.0, false, 30, 0.0}, {"Idle", 1.0, true, 90, 1.5},  // a looping clip keeps counting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " speed " + std::to_string(c.speed) + (c.enabled ? "" : " disabled") +
                 " frames " + std::to_string(c.frames));
    // A fresh scene for each row, so speed, enabled flag and elapsed time do not carry over.
    Load(PlayerDescription());
    animator->Play(c.state);
    animator->SetSpeed(c.speed);
    animator->SetEnabled(c.enabled);
    engine.RunFrames(c.frames, kFrame);
    EXPECT_EQ(animator->currentState(), c.state);
    EXPECT_NEAR(animator->normalizedTime(), c.expected, 1e-6);
  }
}

TEST_F(AnimatorControllerTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
  ASSERT_EQ(animator->currentState(), "Idle");
  // Lets "Idle" run for a while, so the 0.0 checked after the transition proves that the time was
  // reset.
  engine.RunFrames(6, kFrame);
  animator->SetTrigger("Swing");
  EXPECT_TRUE(animator->IsTriggerSet("Swing"));
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(animator->currentState(), "Swing");
  EXPECT_EQ(animator->currentClip(), "swing_forehand");
  EXPECT_DOUBLE_EQ(animator->currentClipLength(), 0.5);
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.0) << "a new state starts from its beginning";
  EXPECT_FALSE(animator->IsTriggerSet("Swing"));

  // A trigger that no transition out of the current state tests waits for one that does.
  animator->SetTrigger("Swing");
  // One frame short of the 30 that the clip lasts, so the swing is still on and the trigger still
  // waits.
  engine.RunFrames(29, kFrame);
  EXPECT_EQ(animator->currentState(), "Swing");
  EXPECT_TRUE(animator->IsTriggerSet("Swing"));
  engine.RunFrames(1, kFrame);  // the clip ends: back to Idle
  EXPECT_EQ(animator->currentState(), "Idle");
  // The trigger was already set when "Idle" was entered, but a frame takes one transition, so the
  // swing starts a frame later.
  engine.RunFrames(1, kFrame);  // the waiting trigger swings again
  EXPECT_EQ(animator->currentState(), "Swing");
  EXPECT_FALSE(animator->IsTriggerSet("Swing"));

  // The first entry is the state entered on loading. Setting a trigger and entering a state are
  // both recorded; consuming the trigger is not.
  const std::vector<Entry> expected{{Kind::StateEntered, "Idle"},  {Kind::TriggerSet, "Swing"},
                                    {Kind::StateEntered, "Swing"}, {Kind::TriggerSet, "Swing"},
                                    {Kind::StateEntered, "Idle"},  {Kind::StateEntered, "Swing"}};
  EXPECT_EQ(std::vector<Entry>(animator->history().begin(), animator->history().end()), expected);
}

TEST_F(AnimatorControllerTest, ADisabledControllerKeepsItsTriggerUntilEnabled) {
  animator->SetEnabled(false);
  animator->SetTrigger("Hit");
  engine.RunFrames(5, kFrame);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_TRUE(animator->IsTriggerSet("Hit"));
  // The trigger set while disabled was neither used nor dropped, so the first enabled frame acts
  // on it.
  animator->SetEnabled(true);
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(animator->currentState(), "Hit");
}

TEST_F(AnimatorControllerTest, PlayRestartsTheStateFromItsStart) {
  animator->Play("Win");
  engine.RunFrames(15, kFrame);
  ASSERT_NEAR(animator->normalizedTime(), 0.5, 1e-6);
  animator->Play("Win");
  EXPECT_EQ(animator->normalizedTime(), 0.0);
  engine.RunFrames(6, kFrame);
  // 6 frames are 0.1 s of a 0.5 s clip, so 0.2; without the restart it would be 0.7.
  EXPECT_NEAR(animator->normalizedTime(), 0.2, 1e-6);
  EXPECT_EQ(animator->history().back(), (Entry{Kind::StateEntered, "Win"}));
  // Playing the state that is already current counts as entering it again, so the history holds
  // two entries in a row.
  EXPECT_EQ(animator->history()[animator->history().size() - 2], (Entry{Kind::StateEntered, "Win"}));
}

TEST_F(AnimatorControllerTest, PlayFromStartGoesBackToTheStateItBeganIn) {
  struct Case {
    const char* defaultState;
    const char* began;
  };
  // Named and present; not named (the first state); named but missing (the first state too).
  for (const Case c : {Case{"Win", "Win"}, Case{"", "Idle"}, Case{"Gone", "Idle"}}) {
    SCOPED_TRACE(c.defaultState);
    engine::LogCapture log;
    AnimatorControllerData data = PlayerDescription();
    data.SetDefaultState(c.defaultState);
    Load(data);
    // Checked before anything is played, so the test knows that the later return is to the state
    // the controller really began in.
    ASSERT_EQ(animator->currentState(), c.began);
    animator->Play("Hit");
    engine.RunFrames(3, kFrame);
    animator->PlayFromStart();
    EXPECT_EQ(animator->currentState(), c.began);
    EXPECT_EQ(animator->normalizedTime(), 0.0);
  }
}

TEST_F(AnimatorControllerTest, AnyStateTransitionsWinButDoNotReenterTheirOwnState) {
  // "Swing" is set first and could fire from "Idle" too, so the order of setting does not decide
  // which transition wins.
  animator->SetTrigger("Swing");
  animator->SetTrigger("Hit");
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(animator->currentState(), "Hit") << "any-state transitions are tried first";
  EXPECT_TRUE(animator->IsTriggerSet("Swing")) << "only the tested trigger is consumed";
  engine.RunFrames(3, kFrame);
  animator->SetTrigger("Hit");
  engine.RunFrames(3, kFrame);
  EXPECT_EQ(animator->currentState(), "Hit");
  // 3 + 3 frames are 0.1 s of the 0.25 s clip, so 0.4; a restart at the second trigger would have
  // left at most 0.2.
  EXPECT_NEAR(animator->normalizedTime(), 6 * kFrame / 0.25, 1e-6) << "Hit did not restart itself";
}

TEST_F(AnimatorControllerTest, UnknownNamesWarnOncePerNameAndChangeNothing) {
  engine::LogCapture log;
  // Three rounds, so a warning that was repeated on each call would show up in the counts below.
  for (int i = 0; i < 3; ++i) {
    animator->SetTrigger("Jump");
    animator->Play("Dive");
    EXPECT_FALSE(animator->GetBool("Jump"));
    animator->SetFloat("Spin", 2.0f);
    EXPECT_EQ(animator->GetFloat("Spin"), 0.0f);
    animator->SetBool("Swing", true);  // a trigger, not a bool
  }
  EXPECT_EQ(log.Count("ANIM: controller 'Player' has no parameter 'Jump'"), 1);
  EXPECT_EQ(log.Count("ANIM: controller 'Player' has no state 'Dive'"), 1);
  EXPECT_EQ(log.Count("ANIM: controller 'Player' has no parameter 'Spin'"), 1);
  EXPECT_EQ(log.Count("ANIM: controller 'Player': parameter 'Swing' is a trigger, not a bool"), 1);
  // Four, although five calls in each round are refused with a warning: SetTrigger and GetBool
  // share the one for "Jump".
  EXPECT_EQ(log.Warnings().size(), 4u);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FALSE(animator->IsTriggerSet("Swing"));
  // Just the entry for the starting state: refused calls leave no trace in the history.
  EXPECT_EQ(animator->history().size(), 1u);
}

TEST_F(AnimatorControllerTest, HistoryKeepsTheNewestEntries) {
  // Even steps set "Hit" and odd ones "Swing", so the last of the 40, step 39, is "Swing". The
  // starting "Idle" entry has been pushed out by the end.
  for (int i = 0; i < 40; ++i) animator->SetTrigger(i % 2 ? "Swing" : "Hit");
  ASSERT_EQ(animator->history().size(), AnimatorController::kHistoryLength);
  EXPECT_EQ(animator->history().back(), (Entry{Kind::TriggerSet, "Swing"}));
  EXPECT_EQ(animator->history().front(), (Entry{Kind::TriggerSet, "Hit"}));
}

TEST_F(AnimatorControllerTest, JsonDescriptionDrivesBoolAndFloatConditions) {
  engine::LogCapture log;
  // "Ready" is named as the default although "Idle" comes first, so the start proves that the name
  // was used. Four parts are wrong on purpose: a negative clip length, an unknown parameter type,
  // a missing target state and a trigger test on a float.
  Load(AnimatorControllerData::Parse(R"({
    "name": "Opponent", "defaultState": "Ready",
    "states": [ {"name": "Idle", "clip": "idle", "length": 1.0, "loop": true},
                {"name": "Ready", "clip": "ready", "length": 0.8, "loop": true},
                {"name": "Run", "clip": "run", "length": 0.4, "loop": true},
                {"name": "Broken", "length": -2} ],
    "parameters": [ {"name": "Speed", "type": "float", "default": 0},
                    {"name": "Grounded", "type": "bool", "default": true},
                    {"name": "Odd", "type": "colour"} ],
    "transitions": [ {"from": "Ready", "to": "Run", "conditions": [ {"float": "Speed", "greater": 0.5},
                                                                    {"bool": "Grounded", "equals": true} ]},
                     {"from": "Run", "to": "Ready", "conditions": [ {"float": "Speed", "less": 0.1} ]},
                     {"from": "Ready", "to": "Nowhere", "conditions": [ {"float": "Speed", "greater": 0} ]},
                     {"from": "Ready", "to": "Idle", "conditions": [ {"trigger": "Speed"} ]} ]
  })",
                                     "opponent.json"));
  EXPECT_TRUE(log.Contains("ANIM: opponent.json: parameter 'Odd' has unknown type 'colour', skipped"));
  EXPECT_TRUE(log.Contains("ANIM: controller 'Opponent': state 'Broken' has clip length"));
  EXPECT_TRUE(log.Contains("ANIM: controller 'Opponent': transition Ready -> Nowhere names unknown state 'Nowhere'"));
  // The whole transition goes, not just its condition; without one left to hold it back, it could
  // not be told from an unconditional transition.
  EXPECT_TRUE(
      log.Contains("ANIM: controller 'Opponent': transition Ready -> Idle tests 'Speed' as a trigger but it "
                   "is a float, dropped"));
  EXPECT_EQ(animator->currentState(), "Ready");
  EXPECT_TRUE(animator->GetBool("Grounded"));

  struct Step {
    float speed;
    bool grounded;
    const char* expected;
  };
  // Both conditions must hold to start running: 0.8 without ground stays in "Ready". At 0.3 the
  // run goes on, since it ends only below 0.1, so speeds between the two limits keep the current
  // state.
  const Step steps[] = {
      {0.5f, true, "Ready"},  // not greater than 0.5
      {0.8f, false, "Ready"}, {0.8f, true, "Run"}, {0.3f, true, "Run"}, {0.05f, true, "Ready"},
  };
  for (const Step& step : steps) {
    animator->SetFloat("Speed", step.speed);
    animator->SetBool("Grounded", step.grounded);
    engine.RunFrames(1, kFrame);
    EXPECT_EQ(animator->currentState(), step.expected) << "speed " << step.speed << " grounded " << step.grounded;
  }
  // Exact comparison is right here, because the value is read back as the float that was set, with
  // no arithmetic in between.
  EXPECT_EQ(animator->GetFloat("Speed"), 0.05f);

  log.Clear();
  // Unreadable text gives a description without states and a logged message, and does not throw.
  EXPECT_TRUE(AnimatorControllerData::Parse("{ not json", "broken.json").states().empty());
  EXPECT_TRUE(log.Contains("ANIM: broken.json: not valid JSON"));
}

}  // namespace
