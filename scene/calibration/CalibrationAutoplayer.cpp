/*
 * Plays the calibration screen by making up pointer input, one frame per NextInput call. Attach
 * has to come first, as it finds the calibration component whose phase and beat clock drive
 * everything else. While listening or watching it taps each time the clock passes a beat plus the
 * configured lag; on the result it waits, then presses the accept control. A press is followed by
 * its release on the next call.
 */
#include "scene/calibration/CalibrationAutoplayer.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scene/calibration/LatencyCalibration.h"

namespace {

using Phase = LatencyCalibration::Phase;

// A spot of the tap area that no control covers.
constexpr float kTapX = 0.5f * engine::Canvas::kReferenceWidth;
constexpr float kTapY = 560.0f;

}  // namespace

CalibrationAutoplayer::CalibrationAutoplayer(double audioLagSeconds, double visualLagSeconds)
    : audioLag_(audioLagSeconds), visualLag_(visualLagSeconds) {}

void CalibrationAutoplayer::Attach(engine::Scene& scene) {
  scene_ = &scene;
  calibration_ = scene.FindOne<LatencyCalibration>();
  RB_ASSERT(calibration_ != nullptr, "CalibrationAutoplayer attached to a scene without the calibration screen");
  pressed_ = false;
  shownFor_ = 0.0;
}

double CalibrationAutoplayer::TapDueAgo(double lag, double frameDelta) const {
  // The clock moves on by the frame's delta: a tap is due when it passes a beat plus the lag.
  constexpr double kPeriod = LatencyCalibration::kBeatPeriod;
  // Time since the last lagged beat, carried to the end of the coming frame. If that time is 0.010
  // s short of kPeriod and the frame lasts 0.016 s, the beat is passed and the tap is 0.006 s old;
  // a negative result means no tap is due.
  const double after =
      TapOffsetAnalysis::OffsetFromGrid(calibration_->BeatClock() - lag, 0.0, kPeriod, 0.0) + frameDelta;
  return after >= kPeriod ? after - kPeriod : -1.0;
}

engine::InputFrame CalibrationAutoplayer::PressAt(engine::InputFrame next, float canvasX, float canvasY, double age) {
  // Canvas units become screen pixels: the middle of the canvas on a screen 1080 pixels wide gives
  // 540.
  next.pointerX = canvasX * static_cast<float>(next.screenWidth) / engine::Canvas::kReferenceWidth;
  next.pointerY = canvasY * static_cast<float>(next.screenHeight) / engine::Canvas::kReferenceHeight;
  next.pointerPressed = next.pointerDown = true;
  next.pointerDownAge = static_cast<float>(age);
  pressed_ = true;
  return next;
}

engine::InputFrame CalibrationAutoplayer::NextInput(const engine::InputFrame& last, double frameDelta) {
  engine::InputFrame next = last.WithoutEdges();
  if (!calibration_) return next;
  // The release comes before any look at the phase, so a press ends even if it changed the phase.
  if (pressed_) {
    next.pointerPressed = false;
    next.pointerUp = true;
    pressed_ = false;
    return next;
  }
  switch (calibration_->phase()) {
    case Phase::listening:
    case Phase::watching: {
      const double ago = TapDueAgo(calibration_->phase() == Phase::listening ? audioLag_ : visualLag_, frameDelta);
      return ago >= 0.0 ? PressAt(next, kTapX, kTapY, ago) : next;
    }
    case Phase::result: {
      // Counts only frames spent on the result, and starts again from zero only in Attach.
      shownFor_ += frameDelta;
      if (shownFor_ < kResultSeconds) return next;
      const engine::GameObject* accept = scene_->FindObject("accept");
      RB_ASSERT(accept != nullptr, "the calibration screen has no accept control");
      const engine::Vec2 middle = accept->GetComponent<engine::RectTransform>()->canvasRect().center();
      return PressAt(next, middle.x, middle.y, 0.0);
    }
    // No input is made up here, so a failed calibration stays on screen.
    case Phase::failed: return next;
  }
  return next;
}
