// The game's icon (a red paddle and an orange ball over a blue table with its white net line, on
// a rounded square), drawn by our own code at any size: for the desktop's icon theme
// (rallybeat-icon) and for the window itself. Shapes are measured on the unit square and every
// pixel is sampled 4 x 4 times, so the small sizes stay smooth.
#pragma once

#include <SDL.h>

namespace app {

class GameIcon {
 public:
  GameIcon() = delete;

  // A new RGBA surface of size x size (the caller frees it); null when SDL has no memory.
  static SDL_Surface* Draw(int size);
};

}  // namespace app
