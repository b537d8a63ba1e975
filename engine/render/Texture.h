// An image made in code (a waveform strip, a generated glow) that sprites and raw images show.
// Pixels are stored as 8-bit RGBA, rows from the top; colours are clamped to 0..1 and rounded
// to 1/255 when written. Changes reach the screen after Apply(), which bumps version(): the
// renderer uploads again whenever the version it last saw differs. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Texture {
 public:
  // A negative size is bad data: it warns and becomes 0.
  Texture(int width, int height, const Color& fill = kClear, std::string name = "texture");

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Outside the image: GetPixel gives kClear and SetPixel does nothing; both warn, once per texture.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  void Fill(const Color& color);

  // Publishes the pixels written so far to the renderer.
  void Apply() {
    ++version_;
    unapplied_ = false;
  }
  std::uint64_t version() const { return version_; }
  // False once pixels are written, until Apply(): pixels() may then differ from what the
  // renderer shows, so a renderer drawing from them must draw from its own copy instead.
  bool applied() const { return !unapplied_; }
  // width x height x 4 bytes, R G B A, the top row first.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  bool Inside(int x, int y) const;
  std::size_t OffsetOf(int x, int y) const;

  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
  bool unapplied_ = false;
  mutable bool warnedOutside_ = false;
};

}  // namespace engine
