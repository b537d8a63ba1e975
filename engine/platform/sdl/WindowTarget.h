// The window as a render target: draws into the window's SDL renderer at its drawable size and
// presents each finished frame; a screenshot of the next frame can be asked for. When the window
// draws in memory, its surface is handed to the Renderer, which draws its triangles there itself.
// A surface without alpha (XRGB, as X11 gives at depth 24) has the layout of ARGB with the top
// byte unused, so the Renderer gets an ARGB view of the same pixels: no copy, and nothing that
// the display shows differs. The view follows the window's surface when a resize replaces it.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/platform/sdl/Window.h"
#include "engine/render/sdl/RenderTarget.h"
#include "engine/render/sdl/SdlHandles.h"

namespace engine {

class WindowTarget : public RenderTarget {
 public:
  explicit WindowTarget(Window& window) : window_(&window) {}

  SDL_Renderer* sdlRenderer() const override { return window_->sdlRenderer(); }
  SDL_Surface* softwareSurface() const override;
  int width() const override { return window_->drawableWidth(); }
  int height() const override { return window_->drawableHeight(); }
  void Present() override;
  bool WantsFrame() override { return window_->TakePictureLost() || !capturePath_.empty(); }
  // Writes the next presented frame (bars included) to a PNG or JPEG (see ImageFile); a
  // failure warns.
  void CaptureNextFrame(std::string path) { capturePath_ = std::move(path); }
  // Whether the last asked-for frame was written, once it has been tried; nothing before (and
  // after the answer has been taken).
  std::optional<bool> TakeCaptureResult() { return std::exchange(captured_, std::nullopt); }

 private:
  void Capture();

  Window* window_;
  std::string capturePath_;
  std::optional<bool> captured_;
  // The ARGB view of an XRGB window surface, and the surface it views.
  mutable SdlHandle<SDL_Surface> argbView_;
  mutable const SDL_Surface* viewed_ = nullptr;
};

}  // namespace engine
