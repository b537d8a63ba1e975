// Where the Renderer draws: an SDL renderer and its output size in pixels (for a high-DPI
// window, the drawable size). The game fills the letterboxed 9:16 area of it. Main thread only.
#pragma once

#include <SDL.h>

#include "engine/render/Letterbox.h"
#include "engine/base/Rect.h"

namespace engine {

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;

  // Null when the target could not be made (a warning was logged); nothing is drawn then.
  virtual SDL_Renderer* sdlRenderer() const = 0;
  // The surface in memory that sdlRenderer() draws into, when it is SDL's software renderer on
  // a surface the target owns (the renderer then draws triangles into it itself); else null.
  virtual SDL_Surface* softwareSurface() const { return nullptr; }
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The game area in output pixels, with bars around it when the output is not 9:16.
  Rect gameArea() const { return Letterbox::Fit(width(), height()); }
  // Called once a frame has been drawn: shows it, or finishes it in memory.
  virtual void Present() = 0;
  // Whether the next frame must be drawn and presented even if it shows what the last one did
  // (a capture is asked for, the window's picture was lost).
  virtual bool WantsFrame() { return false; }
};

}  // namespace engine
