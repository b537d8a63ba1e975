// The arithmetic of mixing colours and texels over the pixels of a 32-bit ARGB surface, the
// same to the byte as SDL's software blitters: a colour blended over a pixel, a texel tinted
// and premultiplied, a premultiplied texel over a pixel, and the same along a run of pixels,
// several at a time where the processor mixes 16-bit lanes side by side.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace engine::pixel_mixing {

// A colour over `dst` by its alpha, as SDL's blitter for ARGB onto ARGB mixes it: each colour
// channel of the source scaled by alpha, its alpha channel by 255, those of the destination by
// 255 - alpha, each product shifted down by 8.
inline std::uint32_t BlendOver(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24;
  if (a == 0) return dst;
  if (a == 255) return src;
  const std::uint32_t keep = 255 - a;
  auto channel = [&](int shift, std::uint32_t scale) {
    const std::uint32_t s = (src >> shift) & 0xff, d = (dst >> shift) & 0xff;
    return std::min<std::uint32_t>(255, ((s * scale) >> 8) + ((d * keep) >> 8)) << shift;
  };
  return channel(24, 255) | channel(16, a) | channel(8, a) | channel(0, a);
}

// A texel (R G B A bytes) tinted, then premultiplied by its alpha, as SDL's blitter for a
// modulated, blended texture does it, each step divided by 255; packed as A R G B.
inline std::uint32_t TintedTexel(const std::uint8_t* texel, const SDL_Color& tint) {
  std::uint32_t r = texel[0] * std::uint32_t{tint.r} / 255, g = texel[1] * std::uint32_t{tint.g} / 255,
                b = texel[2] * std::uint32_t{tint.b} / 255, a = texel[3] * std::uint32_t{tint.a} / 255;
  if (a < 255) {
    r = r * a / 255;
    g = g * a / 255;
    b = b * a / 255;
  }
  return a << 24 | r << 16 | g << 8 | b;
}

// BlendOver of one colour, seen through (alpha 1..254), along a span.
void BlendSpan(std::uint32_t* pixels, int count, std::uint32_t src);

// TintedTexel of the texels of a row (R G B A bytes) that `count` steps land in, from posX on
// (16.16 fixed point), into `out`.
void TintedTexels(const std::uint8_t* texelRow, std::uint32_t posX, std::uint32_t step, int count,
                  const SDL_Color& tint, std::uint32_t* out);
// TintedTexel of `count` texels side by side, into `out`, which may hold them.
void TintedRun(const std::uint8_t* texels, int count, const SDL_Color& tint, std::uint32_t* out);

// Premultiplied texels over as many pixels, one each; a clear texel (all zero) leaves its
// pixel as it is.
void TexelsOver(const std::uint32_t* texels, std::uint32_t* pixels, int count);

}  // namespace engine::pixel_mixing
