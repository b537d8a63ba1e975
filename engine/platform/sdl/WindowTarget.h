// The window as a render target: draws into the window's SDL renderer at its drawable size and
// presents each finished frame; a screenshot of the next frame can be asked for. Main thread
// only.
#pragma once

#include <string>

#include "engine/platform/sdl/Window.h"
#include "engine/render/sdl/RenderTarget.h"

namespace engine {

class WindowTarget : public RenderTarget {
 public:
  explicit WindowTarget(Window& window) : window_(&window) {}

  SDL_Renderer* sdlRenderer() const override { return window_->sdlRenderer(); }
  int width() const override { return window_->drawableWidth(); }
  int height() const override { return window_->drawableHeight(); }
  void Present() override;
  // Writes the next presented frame (bars included) to a PNG or JPEG (see ImageFile); a
  // failure warns.
  void CaptureNextFrame(std::string path) { capturePath_ = std::move(path); }

 private:
  void Capture();

  Window* window_;
  std::string capturePath_;
};

}  // namespace engine
