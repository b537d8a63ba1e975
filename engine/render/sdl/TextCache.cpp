/*
 * Looks a text up under a key of what shapes its pixels, and only a miss opens the font,
 * rasterizes and uploads. Each successful draw then tints, places and copies the texture. Draw
 * stamps the entry with the frame number that EndFrame advances before dropping stale entries, so
 * EndFrame belongs once after a frame's draws.
 */
#include "engine/render/sdl/TextCache.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Serves both axes: vertically, Left stands for the top and Right for the bottom.
enum class Across { Left, Middle, Right };

Across HorizontalOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft: return Across::Left;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight: return Across::Right;
    default: return Across::Middle;
  }
}

Across VerticalOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight: return Across::Left;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight: return Across::Right;
    default: return Across::Middle;
  }
}

// With start 10, room 100 and size 40 this gives 10, 70 or 40 for Left, Right and Middle. A size
// above the room gives a negative offset, so Middle overhangs both ends equally.
float Place(float start, float room, float size, Across where) {
  switch (where) {
    case Across::Left: return start;
    case Across::Right: return start + room - size;
    case Across::Middle: break;
  }
  return start + (room - size) * 0.5f;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string regularFont, std::string boldFont)
    : renderer_(renderer), paths_{std::move(regularFont), std::move(boldFont)} {
  ready_ = TTF_Init() == 0;
  if (!ready_)
    Log::Warning(std::string("RENDER: the font library did not start, texts are not drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
  // Members would otherwise be destroyed after this body, closing fonts once TTF_Quit had already
  // shut the library down.
  entries_.clear();
  fonts_.clear();
  if (ready_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  auto& font = fonts_[{pixelSize, bold}];
  if (!font) {
    const int style = bold ? 1 : 0;
    // One failure blocks further opens of that style at every size, while sizes already open never
    // reach this check.
    if (warned_[style]) return nullptr;
    font.reset(TTF_OpenFont(paths_[style].c_str(), pixelSize));
    if (!font) {
      warned_[style] = true;
      Log::Warning("RENDER: font '" + paths_[style] +
                   "' could not be opened, its texts are not drawn: " + TTF_GetError());
    }
  }
  return font.get();
}

void TextCache::Draw(const std::string& text, const Rect& rect, int pixelSize, bool bold, TextAlignment alignment,
                     const Color& color) {
  if (!ready_ || !renderer_ || text.empty() || pixelSize < 1) return;
  const Across across = HorizontalOf(alignment);
  // SDL_ttf takes a wrap width of 0 as breaking at newlines only.
  const int wrap = rect.width >= 1.0f ? static_cast<int>(rect.width) : 0;
  // Built in a string kept from call to call: a text drawn every frame costs no allocation.
  std::string& key = key_;
  // "Hi" at 24 pixels, bold, wrapped at 200 and centred gives "Hi", the separator, then
  // "24b200/1". Vertical alignment stays out because it only moves the finished texture.
  key.assign(text);
  key += '\x1f';
  key += std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  key += std::to_string(wrap);
  key += '/';
  key += std::to_string(static_cast<int>(across));
  Entry& entry = entries_[key];
  if (!entry.texture) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) {
      // The lookup above already inserted an empty entry; `entry` dangles after this.
      entries_.erase(key);
      return;
    }
    // Alignment is state of the font, which texts of differing alignment share, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(font, across == Across::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : across == Across::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
    SdlHandle<SDL_Surface> surface(
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrap)));
    if (surface) entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!entry.texture) {
      Log::Warning("RENDER: text '" + text + "' could not be drawn: " + SDL_GetError());
      entries_.erase(key);
      return;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.width = surface->w;
    entry.height = surface->h;
    ++renders_;
  }
  entry.lastUsed = frame_;
  const auto bytes = color.ToBytes();
  // The tint stays on the texture, so it is set on every draw, hits included.
  SDL_SetTextureColorMod(entry.texture.get(), bytes[0], bytes[1], bytes[2]);
  SDL_SetTextureAlphaMod(entry.texture.get(), bytes[3]);
  const auto w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
  const SDL_FRect target{std::round(Place(rect.x, rect.width, w, across)),
                         std::round(Place(rect.y, rect.height, h, VerticalOf(alignment))), w, h};
  SDL_RenderCopyF(renderer_, entry.texture.get(), nullptr, &target);
}

void TextCache::EndFrame() {
  ++frame_;
  // An entry last drawn in frame 10 survives at frame 130 and goes at 131.
  std::erase_if(entries_, [this](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace engine
