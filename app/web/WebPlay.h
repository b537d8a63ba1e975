// The game played in the page: the window game with the browser's canvas as its window (a
// WebGL renderer, touch and mouse), its sound through Web Audio, one frame per animation frame
// of the browser. The page's report (see WebPage) follows the screens: it is handed over each
// time a new screen shows, and on the console once the result screen shows.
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
  // Opens the canvas and loads the game; false (with the error on the page) when it cannot.
  static bool Start(const WebPageRequest& request, SessionOptions options);

 private:
  WebPlay(const WebPageRequest& request, SessionOptions options);
  static void Frame(void* self);
  void PublishProgress();

  engine::Window window_;
  GameSession session_;
  std::unique_ptr<WindowGame> game_;
  std::size_t screensPublished_ = 0;
  bool resultPublished_ = false;
};

}  // namespace app
