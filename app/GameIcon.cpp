/*
 * Computes the icon from geometry, with no image file. Draw takes sixteen points in each pixel and
 * asks IconAt for the colour at each; IconAt tests the point against signed distances and layers
 * the shapes with Over from the back to the front. Draw then averages the samples into straight,
 * not premultiplied, RGBA bytes.
 */
#include "app/GameIcon.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

struct Rgba {
  float r, g, b, a;
};

struct Point {
  float x, y;
};

float Length(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Signed distances: negative inside the shape.
float Circle(Point p, Point centre, float radius) { return Length({p.x - centre.x, p.y - centre.y}) - radius; }

// Measures from an inner square shrunk by margin and corner, then takes the corner radius off.
// With margin 0.04 and corner 0.16, half is 0.30: the point (0.98, 0.5) gives 0.18 - 0.16 = 0.02,
// just outside, and the centre gives -0.46.
float RoundedSquare(Point p, float margin, float corner) {
  const float half = 0.5f - margin - corner;
  const Point q{std::abs(p.x - 0.5f) - half, std::abs(p.y - 0.5f) - half};
  return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

float Capsule(Point p, Point a, Point b, float radius) {
  const Point ap{p.x - a.x, p.y - a.y}, ab{b.x - a.x, b.y - a.y};
  // t is the nearest place on the segment from a to b, clamped so the ends are round. The two
  // points must differ, or this divides by zero.
  const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
  return Length({ap.x - t * ab.x, ap.y - t * ab.y}) - radius;
}

// Colours are not premultiplied, so each is weighted by its alpha and divided by the result's. The
// 0.25 shadow over the opaque table turns its blue from 0.78 to 0.585.
Rgba Over(Rgba top, Rgba under) {
  const float a = top.a + under.a * (1.0f - top.a);
  if (a <= 0.0f) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// The icon's colour at one point of the unit square (y down).
Rgba IconAt(Point p) {
  constexpr Rgba kClear{0, 0, 0, 0}, kTable{0.12f, 0.40f, 0.78f, 1}, kEdge{0.07f, 0.22f, 0.48f, 1};
  constexpr Rgba kLine{1, 1, 1, 1}, kRubber{0.90f, 0.16f, 0.20f, 1}, kWood{0.55f, 0.33f, 0.16f, 1};
  constexpr Rgba kBall{1.0f, 0.55f, 0.08f, 1}, kShadow{0, 0, 0, 0.25f};
  Rgba colour = kClear;
  const float square = RoundedSquare(p, 0.04f, 0.16f);
  // The outermost 0.035 inside the outline is the darker rim; the lines below use the same limit
  // to stay off it.
  if (square < 0.0f) colour = square > -0.035f ? kEdge : kTable;
  if (square < -0.035f && std::abs(p.y - 0.5f) < 0.018f) colour = Over(kLine, colour);
  if (square < -0.035f && std::abs(p.x - 0.5f) < 0.008f) colour = Over(kLine, colour);
  // Painting order matters from here on: the shadow lies 0.03 right of and below the rubber disc,
  // which then covers most of it and the upper end of the handle.
  if (Circle(p, {0.43f, 0.61f}, 0.2f) < 0.0f) colour = Over(kShadow, colour);
  if (Capsule(p, {0.30f, 0.74f}, {0.17f, 0.88f}, 0.055f) < 0.0f) colour = Over(kWood, colour);
  if (Circle(p, {0.40f, 0.58f}, 0.2f) < 0.0f) colour = Over(kRubber, colour);
  if (Circle(p, {0.72f, 0.29f}, 0.085f) < 0.0f) colour = Over(kBall, colour);
  return colour;
}

}  // namespace

SDL_Surface* GameIcon::Draw(int size) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  constexpr int kSamples = 4;
  for (int y = 0; y < size; ++y) {
    // Rows are found by pitch, since SDL may pad them beyond 4 * size bytes.
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < size; ++x) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{
              (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size)};
          const Rgba c = IconAt(p);
          // Weighting by alpha keeps clear samples, which are black, from darkening the outline.
          // With 8 rim and 8 clear samples, red is 0.56 / 8 = 0.07, the rim's own, and alpha is
          // 0.5, stored as 128.
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      const float n = kSamples * kSamples;
      const float a = sum.a / n;
      auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      // RGBA32 means the bytes lie in the order R, G, B, A on either endianness, so they can be
      // written one by one.
      Uint8* px = row + 4 * x;
      px[0] = byte(a > 0 ? sum.r / sum.a : 0);
      px[1] = byte(a > 0 ? sum.g / sum.a : 0);
      px[2] = byte(a > 0 ? sum.b / sum.a : 0);
      px[3] = byte(a);
    }
  }
  return surface;
}

}  // namespace app
