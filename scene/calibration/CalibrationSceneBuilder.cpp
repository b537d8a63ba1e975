/*
 * Lays out the calibration screen on one canvas and wires it to the LatencyCalibration component
 * that runs it. Register has Build run on each load. Build adds the component first, because the
 * tap area and the buttons call into it, then stores a pointer to each text, the ball and the
 * groups it switches as they are made. The component asserts those pointers in OnStart, so Build
 * must set them all.
 */
#include "scene/calibration/CalibrationSceneBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "scene/calibration/LatencyCalibration.h"
#include "scene/panels/PanelParts.h"
#include "scene/builders/TouchSurface.h"
#include "scene/hud/UIPanel.h"
#include "scene/Palette.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kWidth = engine::Canvas::kReferenceWidth;
constexpr float kHeight = engine::Canvas::kReferenceHeight;
// The landing line in canvas pixels, with y growing downwards. The table, the ball and
// calibration.tableTop all take it, so moving it moves them together.
constexpr float kTableTop = 700.0f;
constexpr float kBallSize = 44.0f;

// A button on the screen's canvas that runs one of the calibration's controls.
engine::UIButton& Control(engine::Scene& scene, const std::string& name, GameObject& parent, const Vec2& position,
                          const Vec2& size, const std::string& label, const engine::Color& fill,
                          LatencyCalibration& calibration, void (LatencyCalibration::*control)()) {
  auto& button = PanelParts::Button(scene, name, parent, {0.5f, 0.0f}, position, size, label, fill, 28);
  button.onClick.Add(calibration.gameObject(), control);
  return button;
}

}  // namespace

void CalibrationSceneBuilder::Register(engine::Engine& engine, engine::PreferenceStore& store) {
  engine.RegisterScene(kSceneName, [&store](engine::Scene& scene) { Build(scene, store); });
}

void CalibrationSceneBuilder::Build(engine::Scene& scene, engine::PreferenceStore& store) {
  GameObject& canvas = PanelParts::Canvas(scene, "calibration", 0);
  PanelParts::Element(scene, "calibrationBackdrop", canvas, Vec2(0.5f), Vec2(0.0f), {kWidth, kHeight})
      .AddComponent<UIPanel>(Palette::kBackdrop, 0.0f);
  // The component sits on the canvas, outside the stage and resultControls groups, because it
  // switches those two off itself and must go on running.
  auto& calibration = canvas.AddComponent<LatencyCalibration>();
  calibration.store = &store;

  // Anywhere but on a control is a tap.
  auto& surface = PanelParts::Element(scene, "tapArea", canvas, Vec2(0.5f), Vec2(0.0f), {kWidth, kHeight})
                      .AddComponent<TouchSurface>();
  // Tap ignores calls outside the two tests, so the area can stay active in each phase.
  surface.onPointerDown = {[&calibration] { calibration.Tap(); }};

  PanelParts::Text(scene, "calibrationTitle", canvas, {0.5f, 0.0f}, {0.0f, 70.0f}, {500.0f, 70.0f}, "SYNC", 56,
                   Palette::kGold);
  calibration.instructions =
      &PanelParts::Text(scene, "instructions", canvas, {0.5f, 0.0f}, {0.0f, 170.0f}, {520.0f, 90.0f}, "", 24);
  calibration.status = &PanelParts::Text(scene, "tapCount", canvas, {0.5f, 0.0f}, {0.0f, 250.0f}, {400.0f, 40.0f}, "",
                                         26, Palette::kSoftText);
  calibration.offsetText =
      &PanelParts::Text(scene, "offset", canvas, {0.5f, 0.0f}, {0.0f, 320.0f}, {500.0f, 80.0f}, "", 64, Palette::kGold);
  calibration.detailText = &PanelParts::Text(scene, "offsetDetail", canvas, {0.5f, 0.0f}, {0.0f, 395.0f},
                                             {520.0f, 60.0f}, "", 20, Palette::kSoftText);

  // One parent for table and ball lets a single SetActive hide both.
  GameObject& stage = PanelParts::Element(scene, "stage", canvas, Vec2(0.5f), Vec2(0.0f), {kWidth, kHeight});
  // The centre is half the height below the line: 700 + 10 puts the top edge of the 20-pixel table
  // at 700.
  PanelParts::Panel(scene, "table", stage, {0.5f, 0.0f}, {0.0f, kTableTop + 10.0f}, {360.0f, 20.0f}, Palette::kTableTop,
                    6.0f, Palette::kRim, 2.0f);
  // The pivot {0.5, 1} makes the position the ball's bottom edge, so 700 rests it on the table
  // whatever kBallSize is.
  GameObject& ball =
      PanelParts::Element(scene, "ball", stage, {0.5f, 0.0f}, {0.0f, kTableTop}, Vec2(kBallSize), {0.5f, 1.0f});
  ball.AddComponent<UIPanel>(Palette::kBall, 0.5f * kBallSize);
  calibration.stage = &stage;
  calibration.ball = ball.GetComponent<engine::RectTransform>();
  calibration.tableTop = kTableTop;

  GameObject& result = PanelParts::Element(scene, "resultControls", canvas, Vec2(0.5f), Vec2(0.0f), {kWidth, kHeight});
  // The button texts are fixed, while the step comes from LatencyCalibration::kStepMs: change both
  // together.
  Control(scene, "earlier", result, {-170.0f, 800.0f}, {130.0f, 64.0f}, "-5 ms", Palette::kTeal, calibration,
          &LatencyCalibration::Earlier);
  Control(scene, "accept", result, {0.0f, 800.0f}, {170.0f, 64.0f}, "ACCEPT", Palette::kPlayGreen, calibration,
          &LatencyCalibration::Accept);
  Control(scene, "later", result, {170.0f, 800.0f}, {130.0f, 64.0f}, "+5 ms", Palette::kTeal, calibration,
          &LatencyCalibration::Later);
  calibration.resultControls = &result;
  // Retry hangs on the canvas, not under result, because it must also show after a failed test,
  // when resultControls is hidden.
  calibration.retryControl = &Control(scene, "retry", canvas, {0.0f, 885.0f}, {190.0f, 60.0f}, "RETRY",
                                      Palette::kAdPurple, calibration, &LatencyCalibration::Retry)
                                  .gameObject();
  // Back is never hidden, so it works in any phase.
  Control(scene, "back", canvas, {-200.0f, 36.0f}, {110.0f, 46.0f}, "Back", Palette::kDeclineGrey, calibration,
          &LatencyCalibration::Back);

  // Nothing but the screen to draw: the camera only clears behind it.
  scene.CreateObject("camera").AddComponent<engine::Camera>().SetClearColor(Palette::kBackdrop);
}
