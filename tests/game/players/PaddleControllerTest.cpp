#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "players/CameraManager.h"
#include "players/CharacterAnimation.h"
#include "players/PaddleController.h"
#include "rally/GameData.h"
#include "rally/GameSettings.h"

namespace {

// Counts lifted fingers; the character's own set-up is not part of these tests.
class FingerUpCounter : public CharacterAnimation {
 public:
  void OnCreate() override {}
  void Inject(engine::Injector&) override {}
  void OnStart() override {}
  void OnFrame() override {}
  void IfPointUp() override { ++fingersUp; }
  int fingersUp = 0;
};

// The paddle on a court rig at height 1.2 and depth -5, with the camera. Range 4 and
// sensitivity 2: a finger travel of an eighth of the screen moves the paddle by 1.
class PaddleControllerTest : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 400;

  void Load(float paddleX) {
    gameData.paddleRange = 4.0f;
    gameData.paddleSensitivity = 2.0f;
    engine.RegisterScene("paddle", [this, paddleX](engine::Scene& s) {
      s.CreateObject("settings").AddComponent<GameSettings>().gameData = &gameData;
      engine::GameObject& rig = s.CreateObject("rig");
      rig.transform().SetLocalPosition({0.0f, 1.2f, -5.0f});
      engine::GameObject& paddleObject = s.CreateObject("paddle", &rig.transform());
      paddleObject.transform().SetLocalPosition({paddleX, 0.3f, -0.2f});
      auto& controller = paddleObject.AddComponent<PaddleController>();
      controller.characterAnimation = &s.CreateObject("character").AddComponent<FingerUpCounter>();
      engine::GameObject& cameraObject = s.CreateObject("camera");
      cameraObject.transform().SetLocalEulerAngles({12.0f, 0.0f, 3.0f});
      cameraObject.AddComponent<CameraManager>();
    });
    engine.LoadSceneNow("paddle");
    Frame();
  }
  // One frame with the pointer at `fraction` of the screen width from the centre.
  void Frame(float fraction = 0.0f) {
    engine::InputFrame input;
    input.screenWidth = kScreenWidth;
    input.pointerX = (fraction + 0.5f) * static_cast<float>(kScreenWidth);
    input.pointerPressed = true;
    engine.Frame(1.0 / 64.0, input);
  }
  void PressAt(float fraction) {
    Frame(fraction);
    paddle().OnMouseButtonDown();
  }
  void Listen() {
    paddle().onPaddleMove.Subscribe(this, 0, [this](float moveX, float diff) { reports.emplace_back(moveX, diff); });
  }

  PaddleController& paddle() const { return *engine.scene()->FindOne<PaddleController>(); }
  float paddleX() const { return paddle().transform().localPosition().x; }
  float yaw() const { return engine.scene()->FindObject("camera")->transform().localEulerAngles().y; }

  Halvex::GameData gameData;
  engine::Engine engine;
  std::vector<std::pair<float, float>> reports;
};

TEST_F(PaddleControllerTest, StaysExactlyOnTheBoundAndLeavesItOnlyWhenTheDragFromThePressIsInsideAgain) {
  Load(2.0f);
  PressAt(0.0f);
  struct Step {
    float finger;
    float paddle;
  };
  // Anchored at x = 2: the paddle is at 2 + 8 x travel, held at the bound 4 while that is past it.
  const Step steps[] = {{0.125f, 3.0f}, {0.25f, 4.0f},  {0.5f, 4.0f},  {0.375f, 4.0f},
                        {0.25f, 4.0f},  {0.125f, 3.0f}, {-0.5f, -2.0f}};
  for (const Step& step : steps) {
    Frame(step.finger);
    EXPECT_EQ(paddleX(), step.paddle) << "finger at " << step.finger;
  }
  EXPECT_EQ(paddle().transform().localPosition().y, 0.0f) << "height and depth come from the rig";
  EXPECT_EQ(paddle().transform().localPosition().z, 0.0f);
  EXPECT_EQ(paddle().transform().position().y, 1.2f);
}

TEST_F(PaddleControllerTest, APaddleOutsideTheRangeIsClampedOnTheFirstDragFrameAndThenFollows) {
  Load(6.0f);
  PressAt(0.0f);
  Frame(-0.125f);
  EXPECT_EQ(paddleX(), 4.0f) << "not dragged to 5, brought to the nearer bound";
  Frame(-0.375f);
  EXPECT_EQ(paddleX(), 3.0f);
  Frame(-0.5f);
  EXPECT_EQ(paddleX(), 2.0f);
}

TEST_F(PaddleControllerTest, ReportsThePlaceAcrossTheRangeAndTheMoveSinceThePreviousReport) {
  Load(1.0f);
  Listen();
  PressAt(0.0f);
  Frame(0.0f);   // x 1: the first report of the play-through measures from 0
  Frame(0.25f);  // x 3
  Frame(0.5f);   // x 4, the right bound
  paddle().OnMouseButtonUp();
  PressAt(0.5f);    // anchored at 4
  Frame(-0.5f);     // x -4, the left bound: the first report of this drag measures from 4
  Frame(-0.25f);    // x -2
  Frame(-0.125f);   // x -1
  Frame(0.0f);      // x 0, the centre

  const std::vector<std::pair<float, float>> expected = {{2.5f, 1.0f}, {3.5f, 2.0f}, {4.0f, 1.0f}, {0.0f, -8.0f},
                                                         {1.0f, 2.0f}, {1.5f, 1.0f}, {2.0f, 1.0f}};
  EXPECT_EQ(reports, expected);
}

TEST_F(PaddleControllerTest, WithoutAListenerThePreviousReportPositionIsNotUpdated) {
  Load(1.0f);
  PressAt(0.0f);
  Frame(0.25f);
  EXPECT_EQ(paddleX(), 3.0f);
  EXPECT_EQ(paddle().actualPlayerPosytionX, 3.0f);
  EXPECT_EQ(paddle().savedPaddleX, 0.0f);
}

TEST_F(PaddleControllerTest, LiftingTheFingerStopsTheDragAndTellsTheCharacter) {
  Load(0.0f);
  auto& character = static_cast<FingerUpCounter&>(*paddle().characterAnimation);
  paddle().OnMouseButtonUp();  // no press before it
  EXPECT_EQ(character.fingersUp, 1);
  Frame(0.25f);
  EXPECT_EQ(paddleX(), 0.0f) << "no drag without a press";

  PressAt(0.0f);
  Frame(0.25f);
  paddle().OnMouseButtonUp();
  Frame(-0.25f);
  EXPECT_EQ(paddleX(), 2.0f);
  EXPECT_EQ(character.fingersUp, 2);
  EXPECT_FALSE(paddle().IsDragging());
}

TEST_F(PaddleControllerTest, TheCameraTurnsWithThePaddlesSideAndKeepsItsOtherAngles) {
  Load(0.0f);
  PressAt(0.0f);
  Frame(0.0f);
  EXPECT_EQ(yaw(), 0.0f);
  Frame(0.5f);  // x 4
  EXPECT_FLOAT_EQ(yaw(), 4.0f * 0.034f);
  Frame(-0.5f);  // x -4
  EXPECT_FLOAT_EQ(yaw(), -4.0f * 0.034f);
  const engine::Vec3 angles = engine.scene()->FindObject("camera")->transform().localEulerAngles();
  EXPECT_EQ(angles.x, 12.0f);
  EXPECT_EQ(angles.z, 3.0f);

  paddle().OnMouseButtonUp();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(yaw(), -4.0f * 0.034f) << "the yaw changes only while dragging";
}

}  // namespace
