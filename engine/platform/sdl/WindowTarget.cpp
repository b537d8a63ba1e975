#include "engine/platform/sdl/WindowTarget.h"

#include <SDL_image.h>

#include "engine/platform/Log.h"

namespace engine {

void WindowTarget::Present() {
  SDL_Renderer* renderer = window_->sdlRenderer();
  if (!renderer) return;
  // Read before presenting: afterwards the back buffer holds nothing reliable.
  if (!capturePath_.empty()) Capture();
  SDL_RenderPresent(renderer);
}

void WindowTarget::Capture() {
  const std::string path = std::move(capturePath_);
  capturePath_.clear();
  SdlHandle<SDL_Surface> shot(SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!shot || SDL_RenderReadPixels(window_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                    shot->pitch) != 0 ||
      IMG_SavePNG(shot.get(), path.c_str()) != 0) {
    Log::Warning("WINDOW: could not save the frame to '" + path + "': " + SDL_GetError());
    return;
  }
  Log::Info("WINDOW: saved the frame to '" + path + "'");
}

}  // namespace engine
