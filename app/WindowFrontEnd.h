// The game played in its window from the command line: the window opened, a game session with
// the sound card's output, the window game run until it closes, then the measurements and the
// summary.
#pragma once

#include <string>

#include "app/WindowGame.h"
#include "engine/platform/sdl/Window.h"
#include "scene/session/GameSession.h"

namespace app {

struct WindowRunOptions {
  // A song title or song folder, started at once; empty: the launch splash and the song list.
  std::string song;
  // Vsync and drawing in memory as asked; the front-end fills in the game's name, icon,
  // controller mappings and remembered placement.
  engine::WindowOptions window;
  // Print the drivers, the frame times and the smoothness of the song position.
  bool measure = false;
};

class WindowFrontEnd {
 public:
  WindowFrontEnd() = delete;

  // The exit code, or kNoWindow when no window could be opened (the caller falls back), with
  // the reason in `noWindow`.
  static constexpr int kNoWindow = -1;
  // In the data folder: the window's display, position and size when the game last closed.
  static inline const std::string kPlacementFile = "window.json";
  static int Run(SessionOptions session, const WindowGameOptions& game, const WindowRunOptions& run,
                 std::string* noWindow);
};

}  // namespace app
