/*
 * Keeps an image as one flat byte array, written a pixel at a time or as a whole, and marks it
 * unapplied on each write until Apply() is called. Reads and writes of single pixels pass one
 * shared bounds check before their offset is worked out, because the offset arithmetic itself
 * checks nothing.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {

int CheckedSize(int size, const std::string& name, const char* what) {
  if (size >= 0) return size;
  Log::Warning("RENDER: texture '" + name + "' " + what + " " + std::to_string(size) + " is negative, using 0");
  return 0;
}

}  // namespace

// The sizes are checked with name_, not with the parameter, which has been moved from by then;
// this relies on name_ being declared before width_ and height_.
Texture::Texture(int width, int height, const Color& fill, std::string name)
    : name_(std::move(name)),
      width_(CheckedSize(width, name_, "width")),
      height_(CheckedSize(height, name_, "height")) {
  // Widened before multiplying, so a large image does not overflow int.
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  Fill(fill);
  unapplied_ = false;  // the first upload takes the pixels as made
}

bool Texture::Inside(int x, int y) const {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) return true;
  if (!warnedOutside_) {
    warnedOutside_ = true;
    Log::Warning("RENDER: texture '" + name_ + "': pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                 ") is outside its " + std::to_string(width_) + "x" + std::to_string(height_) + " pixels");
  }
  return false;
}

// In a texture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
std::size_t Texture::OffsetOf(int x, int y) const {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

Color Texture::GetPixel(int x, int y) const {
  if (!Inside(x, y)) return kClear;
  const std::uint8_t* p = &pixels_[OffsetOf(x, y)];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, const Color& color) {
  if (!Inside(x, y)) return;
  const auto bytes = color.ToBytes();
  std::copy(bytes.begin(), bytes.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(OffsetOf(x, y)));
  unapplied_ = true;
}

void Texture::Fill(const Color& color) {
  const auto bytes = color.ToBytes();
  for (std::size_t i = 0; i < pixels_.size(); i += 4)
    std::copy(bytes.begin(), bytes.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(i));
  unapplied_ = true;
}

}  // namespace engine
