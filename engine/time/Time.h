// The engine's clocks for the current frame: game time (scaled, frozen at time scale 0),
// real time, the fixed-step clock, frame deltas and the frame counter. During a fixed step,
// time() and deltaTime() read the fixed clock. Game time may follow a heard clock (the song as
// it comes out of the speakers; see ClockFollower). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/time/ClockFollower.h"
#include "engine/time/OnTimeMoments.h"

namespace engine {

class Time {
 public:
  static constexpr double kDefaultFixedStep = 0.02;

  double time() const { return inFixedStep_ ? fixedTime_ : gameTime_; }
  double deltaTime() const { return inFixedStep_ ? fixedStep_ : gameDelta_; }
  double realTime() const { return realTime_; }
  double realDeltaTime() const { return realDelta_; }
  double fixedTime() const { return fixedTime_; }
  double fixedDeltaTime() const { return fixedStep_; }
  void SetFixedDeltaTime(double seconds);
  double timeScale() const { return timeScale_; }
  void SetTimeScale(double scale);
  // The largest real delta one frame may add to game time (a long stall does not jump the game).
  double maximumDeltaTime() const { return maxDelta_; }
  void SetMaximumDeltaTime(double seconds) { maxDelta_ = seconds; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // Frames per second the front-end aims for; -1 means the display's rate.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // From the next frame on, game time follows the clock `read` reports (null: it stops).
  void FollowClock(std::function<ClockFollower::Reading()> read) { followed_ = std::move(read); }
  bool FollowsClock() const { return static_cast<bool>(followed_); }

  // A window reports, after each frame, how long after the frame began its picture went to the
  // display. From then on PictureLead says how much later than the frame's start its picture
  // is seen, taken to the middle of its time on screen: the frame's work, as of late, and half a
  // frame. Nothing reported (headless, tests): no lead.
  void FrameShown(double secondsAfterStart);
  double PictureLead() const { return shown_ ? shownAfter_ + 0.5 * frameInterval_ : 0.0; }
  // The last FrameShown report (0 before any).
  double LastFrameShownAfter() const { return lastShownAfter_; }

  // The picture must show game time `gameTime` on time (something lands on the beat then). Where
  // the front-end spaces the frames itself, it starts a frame so that the first picture at or past
  // that time goes to the display as that time is heard; elsewhere (vsync, headless) nothing
  // changes. A moment is dropped once a frame's game time reaches it.
  void ShowOnTime(double gameTime) { onTime_.Ask(gameTime, gameTime_); }
  // The earliest moment asked for that no frame has reached yet.
  std::optional<double> NextOnTime() const { return onTime_.Next(); }

  // Driven by the engine's frame.
  void AdvanceFrame(double realDelta);
  bool FixedStepDue() const;
  void BeginFixedStep();
  void EndFixedStep() { inFixedStep_ = false; }

 private:
  double gameTime_ = 0.0;
  double gameDelta_ = 0.0;
  double realTime_ = 0.0;
  double realDelta_ = 0.0;
  double fixedTime_ = 0.0;
  double fixedStep_ = kDefaultFixedStep;
  double timeScale_ = 1.0;
  double maxDelta_ = 0.1;
  std::int64_t frameCount_ = 0;
  std::int64_t fixedSteps_ = 0;
  double fixedBase_ = 0.0;  // fixed clock value when the step length last changed
  int targetFrameRate_ = 60;
  bool inFixedStep_ = false;
  // Share of each new frame that the picture lead's averages take: steady against one long
  // frame, yet settled within a second or so.
  static constexpr double kLeadSmoothing = 0.1;
  bool shown_ = false;
  double shownAfter_ = 0.0;     // average of the reports
  double lastShownAfter_ = 0.0;
  double frameInterval_ = 0.0;  // average real delta
  std::function<ClockFollower::Reading()> followed_;
  ClockFollower follower_;
  OnTimeMoments onTime_;
};

}  // namespace engine
