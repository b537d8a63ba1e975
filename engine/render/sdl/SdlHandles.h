// Owning handles for the SDL objects the renderer and the window keep, so none of them is held
// by a raw owning pointer. Main thread only, like SDL's video functions.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace engine {

struct SdlDeleter {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
  void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

template <typename T>
using SdlHandle = std::unique_ptr<T, SdlDeleter>;

}  // namespace engine
