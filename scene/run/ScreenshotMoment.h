// When a run's picture is taken: once the song has reached a time, or a moment after a screen
// (a ScreenWatcher name) first shows. A screen is pictured as it first showed, in case it goes
// sooner, and again kScreenDelay later if it still shows. The front-end asks after every frame
// whether that frame is to be pictured and takes it in its own way: the window its next frame,
// a headless run a drawing of the scene. Main thread only.
#pragma once

#include <string>
#include <utility>

class ScreenWatcher;

class ScreenshotMoment {
 public:
  // A screen's picture is taken this long after it first shows.
  static constexpr double kScreenDelay = 1.0;

  static ScreenshotMoment AtSongTime(double seconds);
  static ScreenshotMoment AtScreen(std::string screen);

  // After a frame: whether its picture is to be taken. `runSeconds` is the run's time, as the
  // screen watcher was given it; `songSeconds` the song's time as the front-end
  // counts it (the window: negative while none plays).
  bool TakeNow(const ScreenWatcher& screens, double runSeconds, double songSeconds);
  // Every picture it asked for has been taken, or the screen went before its second one.
  bool done() const { return done_; }
  // The screen has shown and its later picture is still to come.
  bool Waiting(const ScreenWatcher& screens) const;
  // Empty for a picture at a song time.
  const std::string& screen() const { return screen_; }

 private:
  ScreenshotMoment(std::string screen, double songSeconds) : screen_(std::move(screen)), songSeconds_(songSeconds) {}

  std::string screen_;
  double songSeconds_ = 0.0;
  bool firstTaken_ = false;
  bool done_ = false;
};
