// The game played in the page: the window game with the browser's canvas as its window (a
// WebGL renderer, touch and mouse), its sound through Web Audio, one frame per animation frame
// of the browser. The page's report (see WebPage) follows the screens: it is handed over each
// time a new screen shows, and on the console once the result screen shows. Browsers start
// sound only at a gesture, so the splash says "Tap to start" here.
#pragma once

#include <cstddef>
#include <memory>

#include "app/WindowGame.h"
#include "app/web/WebPage.h"
#include "engine/platform/sdl/Window.h"
#include "scene/session/GameSession.h"

namespace app {

class WebPlay {
 public:
  // With the autoplayer on the manual clock: game time per frame, and the wall time the frames
  // of one animation frame may take together.
  static constexpr double kManualFrameSeconds = 1.0 / 60.0;
  static constexpr double kManualSliceWallSeconds = 0.025;

  // Opens the canvas and loads the game; false (with the error on the page) when it cannot.
  static bool Start(const WebPageRequest& request, SessionOptions options);
  // The page was hidden (another tab, the phone's home screen) or shown again: the game takes it
  // as a minimised window, so a match waits on its pause card from that moment.
  static void PageHidden(bool hidden);

 private:
  WebPlay(const WebPageRequest& request, SessionOptions options);
  static void Frame(void* self);
  static WebPlay* live_;  // the game in the page, once started
  void PublishProgress();
  void AddTapPrompt();

  engine::Window window_;
  GameSession session_;
  std::unique_ptr<WindowGame> game_;
  std::size_t screensPublished_ = 0;
  std::size_t catalogPublished_ = 0;
  bool resultPublished_ = false;
  bool promptAdded_ = false;
  bool manualClock_ = false;
};

}  // namespace app
