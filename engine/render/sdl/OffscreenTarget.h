// A render target in memory: a 32-bit surface drawn by SDL's software renderer. It needs no
// display and no video initialisation, so tests, benchmarks and screenshots use it. Pixels and
// PNG files show the last frame drawn. Main thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/render/sdl/RenderTarget.h"
#include "engine/render/sdl/SdlHandles.h"

namespace engine {

class OffscreenTarget : public RenderTarget {
 public:
  // A size below 1 is bad data: it warns and becomes 1.
  explicit OffscreenTarget(int width = 540, int height = 960);

  SDL_Renderer* sdlRenderer() const override { return renderer_.get(); }
  SDL_Surface* softwareSurface() const override { return renderer_ ? surface_.get() : nullptr; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  // Finishes the drawing queued by SDL, so the surface holds the frame.
  void Present() override;

  // The colour at pixel (x, y) from the top-left (opaque wherever something was drawn).
  // Outside the surface it warns and gives kClear.
  Color PixelAt(int x, int y) const;
  // Writes the frame as a PNG; on failure it warns and returns false.
  bool SavePng(const std::string& path) const;
  // Writes the frame as the file name asks (PNG or JPEG, see ImageFile); false with one line in
  // `error` otherwise.
  bool SaveImage(const std::string& path, std::string* error) const;

 private:
  int width_;
  int height_;
  SdlHandle<SDL_Surface> surface_;
  SdlHandle<SDL_Renderer> renderer_;  // after surface_: it draws into it, so it goes first
};

}  // namespace engine
