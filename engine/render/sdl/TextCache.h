// Text for one SDL renderer, drawn with SDL_ttf in DejaVu Sans (regular and bold). Each
// distinct text is rendered once per pixel size, style, wrap width and line alignment into a
// white texture, kept while it is drawn and freed after a while unused; its colour and alpha
// are applied when it is drawn, so a fading or recoloured text costs no new texture. Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/sdl/SdlHandles.h"
#include "engine/ui/UIText.h"

namespace engine {

class TextCache {
 public:
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Frames a rendered text stays without being drawn.
  static constexpr std::uint64_t kKeepFrames = 120;

  TextCache(SDL_Renderer* renderer, std::string regularFont = kRegularFont, std::string boldFont = kBoldFont);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Draws `text` inside `rect` (output pixels), wrapping lines at its width. A font that cannot
  // be opened warns once and its texts are not drawn.
  void Draw(const std::string& text, const Rect& rect, int pixelSize, bool bold, TextAlignment alignment,
            const Color& color);
  void EndFrame();

  std::size_t size() const { return entries_.size(); }
  // Texts rendered so far (cache misses).
  std::uint64_t renders() const { return renders_; }

 private:
  struct Entry {
    SdlHandle<SDL_Texture> texture;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };

  TTF_Font* Font(int pixelSize, bool bold);

  SDL_Renderer* renderer_;
  std::string paths_[2];
  bool ready_ = false;
  bool warned_[2] = {false, false};
  std::map<std::pair<int, bool>, SdlHandle<TTF_Font>> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::string key_;  // Draw's lookup key
  std::uint64_t frame_ = 0;
  std::uint64_t renders_ = 0;
};

}  // namespace engine
