// The SDL copies of the engine's Textures for one SDL renderer. A texture is uploaded the
// first time it is drawn and again whenever its version() moved on (it was Applied since).
// Copies whose Texture is gone or that were not drawn for a while are freed. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlHandles.h"

namespace engine {

class TextureCache {
 public:
  // Frames a copy stays without being drawn.
  static constexpr std::uint64_t kKeepFrames = 120;

  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Null for an empty texture, or when SDL refuses it (with a warning naming it).
  SDL_Texture* Get(const std::shared_ptr<const Texture>& texture);
  void EndFrame();

  std::size_t size() const { return entries_.size(); }
  // Uploads so far, counting first uploads and refreshes.
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    SdlHandle<SDL_Texture> sdl;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t uploads_ = 0;
};

}  // namespace engine
