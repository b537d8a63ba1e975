#include "engine/platform/sdl/WindowTarget.h"

#include "engine/platform/Log.h"
#include "engine/platform/sdl/ImageFile.h"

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
  std::string error;
  if (!shot || SDL_RenderReadPixels(window_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                    shot->pitch) != 0) {
    Log::Warning("WINDOW: could not read the frame for '" + path + "': " + SDL_GetError());
    return;
  }
  if (!ImageFile::Save(shot.get(), path, &error)) {
    Log::Warning("WINDOW: " + error);
    return;
  }
  Log::Info("WINDOW: saved the frame to '" + path + "'");
}

}  // namespace engine
