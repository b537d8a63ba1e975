// Plays the latency calibration as a player whose hearing lags the sound by one amount and
// whose sight lags the picture by another: in the listening test it taps that long after each
// click, in the watching test that long after each landing of the ball, each tap timed within
// its frame (InputFrame::pointerDownAge) as a real press is. Once the result has shown for a
// few seconds it presses accept; a failed calibration it leaves alone. Attach it to a loaded
// calibration screen; it reads the screen as the last frame left it. Main thread only.
#pragma once

#include "engine/input/InputFrame.h"

namespace engine {
class Scene;
}

class LatencyCalibration;

class CalibrationAutoplayer {
 public:
  // How long the result shows before accept is pressed.
  static constexpr double kResultSeconds = 4.0;

  CalibrationAutoplayer(double audioLagSeconds, double visualLagSeconds);

  void Attach(engine::Scene& scene);
  // The input of the next frame, `frameDelta` seconds long, given the input of the last one.
  engine::InputFrame NextInput(const engine::InputFrame& last, double frameDelta);

 private:
  // How long after the moment the coming frame stands for the last tap was due, or a negative
  // value when none falls within the frame.
  double TapDueAgo(double lag, double frameDelta) const;
  engine::InputFrame PressAt(engine::InputFrame next, float canvasX, float canvasY, double age);

  double audioLag_;
  double visualLag_;
  engine::Scene* scene_ = nullptr;
  LatencyCalibration* calibration_ = nullptr;
  bool pressed_ = false;
  double shownFor_ = 0.0;
};
