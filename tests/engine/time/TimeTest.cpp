/*
 * Runs a whole engine on a one-object scene to check how its clocks drive game code: time scale,
 * fixed steps, the cap on a long frame, delayed calls and routines. The fixture loads the scene
 * and keeps a pointer to its component, whose counters and flags record what the clocks let
 * through. Tests change the clock or start work on that component, step frames by hand and read
 * the record. Frame lengths are given rather than measured, so step counts can be checked exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Routine;
using engine::Scene;

// Counts what the clocks let through: fixed steps, a scaled wait, a real wait, a delayed call.
class Clockwork : public Component {
 public:
  void OnFixedStep() override {
    ++fixedSteps;
    fixedStepTimes.push_back(time().time());
  }
  Routine WaitScaled() {
    co_await engine::WaitSeconds(0.5);
    scaledDone = true;
  }
  Routine WaitReal() {
    co_await engine::WaitRealSeconds(0.5);
    realDone = true;
  }
  // Has no end of its own: it runs until it is stopped or its object is deactivated or destroyed.
  // The wait comes before the count, so starting it adds nothing and n frames later the count is
  // up by n.
  Routine CountFrames() {
    while (true) {
      co_await engine::NextFrame();
      ++routineFrames;
    }
  }
  void Ring() { delayedDone = true; }

  int fixedSteps = 0;
  std::vector<double> fixedStepTimes;
  int routineFrames = 0;
  bool scaledDone = false, realDone = false, delayedDone = false;
};

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene is registered under its name before it is loaded by that name, and it is ready
    // when LoadSceneNow returns, so the component can be looked up at once.
    engine.RegisterScene("match", [](Scene& s) { s.CreateObject("clock").AddComponent<Clockwork>(); });
    engine.LoadSceneNow("match");
    clock = engine.scene()->FindFirst<Clockwork>();
  }
  Engine engine;
  Clockwork* clock = nullptr;
};

TEST_F(TimeTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  engine.time().SetTimeScale(0.0);
  clock->StartRoutine(clock->WaitScaled());
  clock->StartRoutine(clock->WaitReal());
  clock->Invoke(&Clockwork::Ring, 0.5);
  // Four times as long as the waits ask for, so only the zero scale can be holding the scaled ones
  // back.
  engine.RunSeconds(2.0);
  EXPECT_EQ(clock->fixedSteps, 0);
  EXPECT_FALSE(clock->scaledDone);
  EXPECT_FALSE(clock->delayedDone);
  EXPECT_TRUE(clock->realDone);
  EXPECT_DOUBLE_EQ(engine.time().time(), 0.0);
  EXPECT_NEAR(engine.time().realTime(), 2.0, 1e-9);

  engine.time().SetTimeScale(1.0);
  engine.RunSeconds(0.6);
  EXPECT_TRUE(clock->scaledDone);
  EXPECT_TRUE(clock->delayedDone);
  EXPECT_EQ(clock->fixedSteps, 30);  // 0.6 s of 0.02 s steps
}

TEST_F(TimeTest, FixedStepsReadTheFixedClockAndKeepPaceWithGameTime) {
  // A frame of 1/60 s is shorter than a step of 0.02 s, so some frames run no step at all: 600
  // frames give 500 steps.
  engine.RunFrames(600);  // ten seconds at 60 frames per second
  ASSERT_EQ(clock->fixedSteps, 500);
  for (std::size_t i = 0; i < clock->fixedStepTimes.size(); ++i)
    ASSERT_NEAR(clock->fixedStepTimes[i], 0.02 * static_cast<double>(i + 1), 1e-12) << "step " << i;
  EXPECT_NEAR(engine.time().time(), 10.0, 1e-9) << "outside a fixed step, time() is the frame's game time";
}

TEST_F(TimeTest, HalfTimeScaleHalvesGameTimeAndAStallIsCapped) {
  engine.time().SetTimeScale(0.5);
  engine.RunFrames(60);
  EXPECT_NEAR(engine.time().time(), 0.5, 1e-9);
  engine.time().SetTimeScale(1.0);
  // Game time goes from 0.5 to 0.6, so the cap is 0.1 s, while real time takes the full 3 s on top
  // of its first second.
  engine.Frame(3.0, {});  // a three-second stall adds at most the maximum delta
  EXPECT_NEAR(engine.time().time(), 0.6, 1e-9);
  EXPECT_NEAR(engine.time().realTime(), 4.0, 1e-9);
}

TEST_F(TimeTest, DelayedCallsDueTogetherRunInTheOrderScheduledAndCancelPerComponent) {
  std::vector<std::string> order;
  // The call for b is made before the one for a but is due later: due time decides first, and the
  // order of asking only settles the tie of b, c and d at 0.2.
  clock->Invoke([&] { order.push_back("b"); }, 0.2);
  clock->Invoke([&] { order.push_back("a"); }, 0.1);
  clock->Invoke([&] { order.push_back("c"); }, 0.2);
  clock->Invoke([&] { order.push_back("d"); }, 0.2);
  engine.RunFrames(30);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));

  clock->Invoke([&] { order.push_back("late"); }, 0.1);
  EXPECT_TRUE(clock->IsInvoking());
  clock->CancelInvokes();
  EXPECT_FALSE(clock->IsInvoking());
  engine.RunFrames(30);
  EXPECT_EQ(order.size(), 4u);
}

TEST_F(TimeTest, RoutinesStopWithTheirObjectAndOnRequest) {
  clock->StartRoutine(clock->CountFrames());
  engine.RunFrames(3);
  EXPECT_EQ(clock->routineFrames, 3);
  // No frame runs between the two switches, so the deactivation itself has to stop the routine,
  // and coming back active must not revive it.
  clock->gameObject().SetActive(false);
  clock->gameObject().SetActive(true);
  engine.RunFrames(3);
  EXPECT_EQ(clock->routineFrames, 3) << "deactivating the object stopped the routine";

  clock->StartRoutine(clock->CountFrames());
  engine.RunFrames(2);
  clock->StopAllRoutines();
  engine.RunFrames(2);
  // Three from the first routine and two from the second; the two frames after the stop add
  // nothing.
  EXPECT_EQ(clock->routineFrames, 5);

  clock->StartRoutine(clock->CountFrames());
  engine.scene()->Destroy(clock->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(TimeTest, ANextFrameWaitNeverEndsInTheFrameItBegan) {
  int steps = 0;
  // The coroutine reaches steps through the lambda object, so the lambda has a name and outlives
  // the frames run below.
  auto routine = [&]() -> Routine {
    ++steps;
    co_await engine::NextFrame();
    ++steps;
    co_await engine::WaitSeconds(0.0);
    ++steps;
  };
  clock->StartRoutine(routine());
  EXPECT_EQ(steps, 1) << "a routine runs at once up to its first wait";
  engine.RunFrames(1);
  EXPECT_EQ(steps, 2);
  engine.RunFrames(1);
  EXPECT_EQ(steps, 3);
}

}  // namespace
