// The application and screen settings the game chooses at start (frame rate, screen sleep,
// orientation), the pause/resume notice when the app leaves or returns to the foreground, and
// the game's wish to quit. The platform layer reads the settings and the wish and calls
// NotifyPause. Main thread only.
#pragma once

#include "engine/events/Event.h"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape, Auto };

enum class SleepTimeout {
  SystemSetting,  // the screen dims and sleeps as the device is set up to
  NeverSleep,     // kept awake while the game runs (a song plays with no touches for a while)
};

class Application {
 public:
  // Frames per second the game asks for; kDisplayRate follows the display's own rate.
  static constexpr int kDisplayRate = -1;

  int TargetFrameRate() const { return targetFrameRate_; }
  // A positive rate or kDisplayRate; anything else is a warning and leaves the rate unchanged.
  void SetTargetFrameRate(int framesPerSecond);

  SleepTimeout GetSleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(SleepTimeout timeout) { sleepTimeout_ = timeout; }

  ScreenOrientation Orientation() const { return orientation_; }
  void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

  // Raised with true when the app goes to the background and false when it comes back.
  Event<bool> onPause;

  // The platform reports the app's state; onPause is raised only when it actually changes, so
  // repeated reports (several focus events for one switch) reach listeners once.
  void NotifyPause(bool paused);
  bool IsPaused() const { return paused_; }

  // The game asks to end the app (the player chose to quit); the platform layer closes it.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  int targetFrameRate_ = 60;
  SleepTimeout sleepTimeout_ = SleepTimeout::SystemSetting;
  ScreenOrientation orientation_ = ScreenOrientation::Portrait;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
