/*
 * Maps each texture's address to an SDL copy, which Get creates or refreshes on demand and
 * EndFrame prunes after advancing the frame count that Get stamps on entries.
 */
#include "engine/render/sdl/TextureCache.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

SDL_Texture* TextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture || texture->width() == 0 || texture->height() == 0 || !renderer_) return nullptr;
  Entry& entry = entries_[texture.get()];
  // The same address may come back for a new Texture after the old one was freed.
  const bool sameSource = entry.sdl && entry.source.lock() == texture;
  // A new SDL texture is made even if the sizes match; the old one is released by the reset.
  if (!sameSource) {
    entry.source = texture;
    entry.sdl.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                      texture->height()));
    if (!entry.sdl) {
      Log::Warning("RENDER: texture '" + texture->name() + "' could not be uploaded: " + SDL_GetError());
      entries_.erase(texture.get());
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.sdl.get(), SDL_BLENDMODE_BLEND);
  }
  // A new copy has no pixels yet, so it is filled even when the version number happens to match.
  if (!sameSource || entry.version != texture->version()) {
    // The pitch is bytes per row, four per RGBA pixel.
    SDL_UpdateTexture(entry.sdl.get(), nullptr, texture->pixels().data(), texture->width() * 4);
    entry.version = texture->version();
    ++uploads_;
  }
  entry.lastUsed = frame_;
  return entry.sdl.get();
}

void TextureCache::EndFrame() {
  ++frame_;
  std::erase_if(entries_, [this](const auto& item) {
    return item.second.source.expired() || frame_ - item.second.lastUsed > kKeepFrames;
  });
}

}  // namespace engine
