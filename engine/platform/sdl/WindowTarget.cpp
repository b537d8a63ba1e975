/*
 * Gives the renderer direct access to the window's pixels when drawing in memory, and ends each
 * frame by presenting it. A pending capture path makes Present save the frame first, and the
 * outcome waits in captured_ until it is taken.
 */
#include "engine/platform/sdl/WindowTarget.h"

#include "engine/base/Log.h"
#include "engine/platform/sdl/ImageFile.h"

namespace engine {

SDL_Surface* WindowTarget::softwareSurface() const {
  if (!window_->drawsInMemory() || !window_->sdlRenderer()) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window_->sdlWindow());
  if (!surface || !surface->pixels) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGB888) return nullptr;  // SDL draws it all then
  // The view borrows the window's pixels without owning them, so it must be rebuilt once their
  // address, size or pitch changes. The surface pointer alone would not show that.
  const bool stale = !argbView_ || viewed_ != surface || argbView_->pixels != surface->pixels ||
                     argbView_->w != surface->w || argbView_->h != surface->h || argbView_->pitch != surface->pitch;
  if (stale) {
    argbView_.reset(SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                       SDL_PIXELFORMAT_ARGB8888));
    viewed_ = argbView_ ? surface : nullptr;
  }
  return argbView_.get();
}

void WindowTarget::Present() {
  SDL_Renderer* renderer = window_->sdlRenderer();
  if (!renderer) return;
  // Read before presenting: afterwards the back buffer holds nothing reliable.
  if (!capturePath_.empty()) Capture();
  SDL_RenderPresent(renderer);
}

void WindowTarget::Capture() {
  // The path is taken before anything can fail, so one request means one attempt and WantsFrame
  // stops asking for a frame on its account.
  const std::string path = std::move(capturePath_);
  capturePath_.clear();
  SdlHandle<SDL_Surface> shot(SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ARGB8888));
  std::string error;
  // Set ahead of the early returns, so a failed attempt reports false rather than nothing.
  captured_ = false;
  if (!shot ||
      SDL_RenderReadPixels(window_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
    Log::Warning("WINDOW: could not read the frame for '" + path + "': " + SDL_GetError());
    return;
  }
  if (!ImageFile::Save(shot.get(), path, &error)) {
    Log::Warning("WINDOW: " + error);
    return;
  }
  Log::Info("WINDOW: saved the frame to '" + path + "'");
  captured_ = true;
}

}  // namespace engine
