#include "engine/render/sdl/SurfaceRasterizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/render/Texture.h"
#include "engine/render/sdl/PixelMixing.h"

namespace engine {
namespace {

using namespace pixel_mixing;

// SDL places triangle corners in fixed point with one fraction bit, so pixel centres fall on
// whole numbers.
constexpr int kFractionBits = 1;

struct Point {
  int x, y;
};

struct Box {
  int x, y, w, h;
};

Point FixedPoint(float x, float y) {
  return {static_cast<int>(x) << kFractionBits, static_cast<int>(y) << kFractionBits};
}

// (b - a) x (c - a), the edge function of a-b at c.
int Cross(const Point& a, const Point& b, int cx, int cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool IsTopLeft(const Point& a, const Point& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// As SDL_IntersectRect: an empty input gives an empty box.
Box Intersect(const Box& a, const Box& b) {
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {a.x, a.y, 0, 0};
  const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
  const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// In the width of its operands: a division of ints is quicker than one of 64-bit numbers.
template <typename Int>
Int FloorDiv(Int a, Int b) {
  const Int q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The three edge functions of a triangle over its clipped bounding box: a pixel (x, y) of the
// box is inside when every w[i] + bias[i] >= 0, with w[i] = row[i] + x * stepX[i] on row y.
struct Edges {
  Box box;
  int area = 0;  // twice the triangle's area in fixed point, positive
  std::array<int, 3> stepX{}, stepY{}, row{}, bias{};
};

// floor(value / divisor) as value grows by `step` at a time, carried as a quotient and a
// remainder so that no step divides. Edge values fit an int; texel coordinates want 64 bits.
template <typename Int>
struct SteppedQuotient {
  SteppedQuotient() = default;
  SteppedQuotient(Int value, Int by, Int step)
      : divisor(by), quotient(FloorDiv(value, by)), quotientStep(FloorDiv(step, by)) {
    remainder = value - quotient * divisor;
    remainderStep = step - quotientStep * divisor;
  }
  void Step() {
    quotient += quotientStep;
    remainder += remainderStep;
    const bool carry = remainder >= divisor;
    quotient += carry;
    remainder -= carry ? divisor : 0;
  }
  void Advance(int steps) {
    const std::int64_t reach = remainder + std::int64_t{steps} * remainderStep;
    const std::int64_t carry = FloorDiv<std::int64_t>(reach, divisor);
    quotient = static_cast<Int>(quotient + std::int64_t{steps} * quotientStep + carry);
    remainder = static_cast<Int>(reach - carry * divisor);
  }
  Int divisor = 1, quotient = 0, remainder = 0, quotientStep = 0, remainderStep = 0;
};

// Walks the rows of a triangle's box and gives each row's span of inside pixels. An edge that
// leans bounds the span on one side, where x * |stepX| reaches w + bias: that quotient and its
// remainder are carried from row to row by the exact integer steps, so no row divides. A level
// edge keeps or drops whole rows: those are found once. Every triangle has one or two bounds on
// each side (Lefts and Rights), and a row steps only those.
template <int Lefts, int Rights>
class Rows {
 public:
  explicit Rows(const Edges& e) : width_(e.box.w), last_(e.box.h) {
    int lefts = 0, rights = 0;
    for (int i = 0; i < 3; ++i) {
      const int reach = e.row[i] + e.bias[i];
      if (e.stepX[i] > 0)
        left_[static_cast<std::size_t>(lefts++)] = {reach, e.stepX[i], e.stepY[i]};
      else if (e.stepX[i] < 0)
        right_[static_cast<std::size_t>(rights++)] = {reach, -e.stepX[i], e.stepY[i]};
      else
        KeepRows(reach, e.stepY[i]);
    }
    if (first_ > 0)
      for (SteppedQuotient<int>& bound : left_) bound.Advance(first_);
    if (first_ > 0)
      for (SteppedQuotient<int>& bound : right_) bound.Advance(first_);
  }

  // The rows [first(), last()) of the box that a level edge does not drop.
  int first() const { return first_; }
  int last() const { return last_; }

  // The columns [first, last) of the current row that are inside; first >= last when none.
  void Span(int& first, int& last) const {
    first = 0;
    for (const SteppedQuotient<int>& bound : left_) first = std::max(first, -bound.quotient);
    last = width_;
    for (const SteppedQuotient<int>& bound : right_) last = std::min(last, bound.quotient + 1);
  }

  void Next() {
    for (SteppedQuotient<int>& bound : left_) bound.Step();
    for (SteppedQuotient<int>& bound : right_) bound.Step();
  }

 private:
  // Rows where reach + y * step >= 0.
  void KeepRows(std::int64_t reach, std::int64_t step) {
    if (step > 0)
      first_ = static_cast<int>(std::clamp<std::int64_t>(-FloorDiv(reach, step), first_, last_));
    else if (step < 0)
      last_ = static_cast<int>(std::clamp<std::int64_t>(FloorDiv(reach, -step) + 1, first_, last_));
    else if (reach < 0)
      last_ = first_;
  }

  int width_;
  int first_ = 0, last_;
  std::array<SteppedQuotient<int>, Lefts> left_{};
  std::array<SteppedQuotient<int>, Rights> right_{};
};

bool Setup(const Point& d0, const Point& d1, const Point& d2, const Box& clip, Edges& e) {
  int area = Cross(d0, d1, d2.x, d2.y);
  if (area == 0) return false;
  const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
  const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
  e.box = Intersect(
      {minX >> kFractionBits, minY >> kFractionBits, (maxX - minX) >> kFractionBits, (maxY - minY) >> kFractionBits},
      clip);
  if (e.box.w <= 0 || e.box.h <= 0) return false;
  const bool clockwise = area > 0;
  e.area = std::abs(area);
  e.stepX = {(d1.y - d2.y) << kFractionBits, (d2.y - d0.y) << kFractionBits, (d0.y - d1.y) << kFractionBits};
  e.stepY = {(d2.x - d1.x) << kFractionBits, (d0.x - d2.x) << kFractionBits, (d1.x - d0.x) << kFractionBits};
  // Sampled at pixel centres.
  const int px = (e.box.x << kFractionBits) + (1 << kFractionBits) / 2;
  const int py = (e.box.y << kFractionBits) + (1 << kFractionBits) / 2;
  e.row = {Cross(d1, d2, px, py), Cross(d2, d0, px, py), Cross(d0, d1, px, py)};
  if (!clockwise)
    for (int i = 0; i < 3; ++i) {
      e.stepX[i] = -e.stepX[i];
      e.stepY[i] = -e.stepY[i];
      e.row[i] = -e.row[i];
    }
  e.bias = {IsTopLeft(d1, d2, clockwise) ? 0 : -1, IsTopLeft(d2, d0, clockwise) ? 0 : -1,
            IsTopLeft(d0, d1, clockwise) ? 0 : -1};
  return true;
}

template <int Lefts, int Rights, typename PaintSpan>
void WalkRows(const Edges& e, SDL_Surface* surface, PaintSpan& paint) {
  Rows<Lefts, Rights> rows(e);
  // Read once: a store to a pixel could, for all the compiler knows, change the surface.
  const int pitch = surface->pitch;
  auto* rowStart = static_cast<std::uint8_t*>(surface->pixels) + (e.box.y + rows.first()) * pitch + e.box.x * 4;
  for (int y = rows.first(); y < rows.last(); ++y, rowStart += pitch, rows.Next()) {
    int first = 0, last = 0;
    rows.Span(first, last);
    if (first < last) paint(reinterpret_cast<std::uint32_t*>(rowStart), first, last, y);
  }
}

// Calls paint(row, first, last, y) for each row y of the box with pixels inside, the row's
// pixels starting at the box's left edge. The leaning edges' steps across sum to zero, so a
// triangle (with an area) has one or two on each side.
template <typename PaintSpan>
void WalkSpans(const Edges& e, SDL_Surface* surface, PaintSpan paint) {
  const auto lefts = std::count_if(e.stepX.begin(), e.stepX.end(), [](int step) { return step > 0; });
  const auto rights = std::count_if(e.stepX.begin(), e.stepX.end(), [](int step) { return step < 0; });
  if (lefts == 2)
    WalkRows<2, 1>(e, surface, paint);
  else if (rights == 2)
    WalkRows<1, 2>(e, surface, paint);
  else
    WalkRows<1, 1>(e, surface, paint);
}

// Calls paint(pixel, w) for each pixel inside, with the edge values there.
template <typename Paint>
void Walk(const Edges& e, SDL_Surface* surface, Paint paint) {
  WalkSpans(e, surface, [&](std::uint32_t* row, int first, int last, int y) {
    const std::array<int, 3> w{e.row[0] + y * e.stepY[0], e.row[1] + y * e.stepY[1], e.row[2] + y * e.stepY[2]};
    for (int x = first; x < last; ++x)
      paint(row[x], std::array<int, 3>{w[0] + x * e.stepX[0], w[1] + x * e.stepX[1], w[2] + x * e.stepX[2]});
  });
}

// Four pixels a store; a span of four or more ends with a store that overlaps the one before
// instead of a pixel at a time, so short spans take few branches.
void FillSpan(std::uint32_t* pixels, int count, std::uint32_t color) {
  auto four = [color](std::uint32_t* at) {
    at[0] = color;
    at[1] = color;
    at[2] = color;
    at[3] = color;
  };
  if (count < 4) {
    for (int i = 0; i < count; ++i) pixels[i] = color;
    return;
  }
  for (int i = 0; i + 4 < count; i += 4) four(pixels + i);
  four(pixels + count - 4);
}

std::uint32_t Argb(const SDL_Color& c) {
  return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
         static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The per-vertex colour where the edge values are `w`.
SDL_Color Interpolate(const SDL_Vertex* v, const std::array<int, 3>& w, int area) {
  auto mix = [&](auto field) {
    const std::int64_t sum = static_cast<std::int64_t>(w[0]) * field(v[0].color) +
                             static_cast<std::int64_t>(w[1]) * field(v[1].color) +
                             static_cast<std::int64_t>(w[2]) * field(v[2].color);
    return static_cast<Uint8>(sum / area);
  };
  return {mix([](const SDL_Color& c) { return c.r; }), mix([](const SDL_Color& c) { return c.g; }),
          mix([](const SDL_Color& c) { return c.b; }), mix([](const SDL_Color& c) { return c.a; })};
}

// Pixels [first, last) of a row with the premultiplied texels texelAt(x) gives over them: the
// texels of a run of pixels are gathered first (texelAt is called once a pixel, in order),
// made premultiplied by finish(texels, count) in place, then mixed over the run in one loop.
template <typename TexelAt, typename Finish>
void MixRow(std::uint32_t* row, int first, int last, TexelAt texelAt, Finish finish) {
  constexpr int kRun = 256;
  std::array<std::uint32_t, kRun> texels;
  for (int from = first; from < last; from += kRun) {
    const int count = std::min(kRun, last - from);
    for (int i = 0; i < count; ++i) texels[static_cast<std::size_t>(i)] = texelAt(from + i);
    finish(texels.data(), count);
    TexelsOver(texels.data(), row + from, count);
  }
}

}  // namespace

bool SurfaceRasterizer::CanDraw(const SDL_Surface* surface) {
  return surface && surface->format && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && surface->pixels;
}

SurfaceRasterizer::SurfaceRasterizer(SDL_Surface* surface, const SDL_Rect& clip)
    : surface_(surface), endRow_(surface->h) {
  const Box box = Intersect({clip.x, clip.y, clip.w, clip.h}, {0, 0, surface->w, surface->h});
  clip_ = {box.x, box.y, box.w, box.h};
  drawn_ = clip_;
}

SurfaceRasterizer SurfaceRasterizer::Band(int firstRow, int endRow) const {
  SurfaceRasterizer band = *this;
  band.firstRow_ = std::clamp(firstRow, 0, surface_->h);
  band.endRow_ = std::clamp(endRow, band.firstRow_, surface_->h);
  const Box drawn =
      Intersect({clip_.x, clip_.y, clip_.w, clip_.h}, {0, band.firstRow_, surface_->w, band.endRow_ - band.firstRow_});
  band.drawn_ = {drawn.x, drawn.y, drawn.w, drawn.h};
  return band;
}

void SurfaceRasterizer::Clear(const SDL_Color& bars, const SDL_Color& area) const {
  const std::uint32_t barPixel = SDL_MapRGBA(surface_->format, bars.r, bars.g, bars.b, bars.a);
  const std::uint32_t areaPixel = SDL_MapRGBA(surface_->format, area.r, area.g, area.b, area.a);
  auto* rowStart = static_cast<std::uint8_t*>(surface_->pixels) + firstRow_ * surface_->pitch;
  for (int y = firstRow_; y < endRow_; ++y, rowStart += surface_->pitch) {
    auto* row = reinterpret_cast<std::uint32_t*>(rowStart);
    if (y < clip_.y || y >= clip_.y + clip_.h || clip_.w <= 0) {
      std::fill(row, row + surface_->w, barPixel);
      continue;
    }
    std::fill(row, row + clip_.x, barPixel);
    std::fill(row + clip_.x, row + clip_.x + clip_.w, areaPixel);
    std::fill(row + clip_.x + clip_.w, row + surface_->w, barPixel);
  }
}

void SurfaceRasterizer::Fill(const SDL_Vertex* v, bool blend) const {
  Edges e;
  const Box clip{drawn_.x, drawn_.y, drawn_.w, drawn_.h};
  if (!Setup(FixedPoint(v[0].position.x, v[0].position.y), FixedPoint(v[1].position.x, v[1].position.y),
             FixedPoint(v[2].position.x, v[2].position.y), clip, e))
    return;
  const bool uniform = Same(v[0].color, v[1].color) && Same(v[1].color, v[2].color);
  if (uniform) {
    const std::uint32_t color = Argb(v[0].color);
    if (blend && v[0].color.a == 0) return;
    if (!blend || v[0].color.a == 255) {
      WalkSpans(e, surface_,
                [color](std::uint32_t* row, int first, int last, int) { FillSpan(row + first, last - first, color); });
      return;
    }
    WalkSpans(e, surface_,
              [color](std::uint32_t* row, int first, int last, int) { BlendSpan(row + first, last - first, color); });
    return;
  }
  Walk(e, surface_, [&](std::uint32_t& pixel, const std::array<int, 3>& w) {
    const std::uint32_t color = Argb(Interpolate(v, w, e.area));
    pixel = blend ? BlendOver(color, pixel) : color;
  });
}

void SurfaceRasterizer::Copy(const SDL_Vertex* v, const Texture& texture) const {
  const int tw = texture.width(), th = texture.height();
  if (tw <= 0 || th <= 0) return;
  Edges e;
  const Box clip{drawn_.x, drawn_.y, drawn_.w, drawn_.h};
  const Point d0 = FixedPoint(v[0].position.x, v[0].position.y), d1 = FixedPoint(v[1].position.x, v[1].position.y),
              d2 = FixedPoint(v[2].position.x, v[2].position.y);
  if (!Setup(d0, d1, d2, clip, e)) return;

  // Texel corners, the largest pulled in by one: interpolation reaches them inclusively.
  std::array<Point, 3> s;
  for (int i = 0; i < 3; ++i)
    s[i] = {static_cast<int>(v[i].tex_coord.x * static_cast<float>(tw)),
            static_cast<int>(v[i].tex_coord.y * static_cast<float>(th))};
  const int minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
  const int minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
  for (Point& p : s) {
    if (maxX > minX && p.x == maxX) --p.x;
    if (maxY > minY && p.y == maxY) --p.y;
  }
  const std::int64_t s2s0x = s[0].x - s[2].x, s2s1x = s[1].x - s[2].x;
  const std::int64_t s2s0y = s[0].y - s[2].y, s2s1y = s[1].y - s[2].y;
  const std::int64_t s2AreaX = static_cast<std::int64_t>(s[2].x) * e.area;
  const std::int64_t s2AreaY = static_cast<std::int64_t>(s[2].y) * e.area;

  const bool uniform = Same(v[0].color, v[1].color) && Same(v[1].color, v[2].color);
  const std::uint8_t* texels = texture.pixels().data();
  // The texel coordinates are (w0 * s2s0 + w1 * s2s1 + s2 * area) / area: along a row the
  // numerator grows by a fixed step, and inside the triangle it is never negative, so the
  // quotient is stepped as the row's bounds are.
  const std::int64_t stepU = e.stepX[0] * s2s0x + e.stepX[1] * s2s1x;
  const std::int64_t stepV = e.stepX[0] * s2s0y + e.stepX[1] * s2s1y;
  WalkSpans(e, surface_, [&](std::uint32_t* row, int first, int last, int y) {
    const std::array<int, 3> w{e.row[0] + y * e.stepY[0], e.row[1] + y * e.stepY[1], e.row[2] + y * e.stepY[2]};
    const std::int64_t w0 = w[0] + first * e.stepX[0], w1 = w[1] + first * e.stepX[1];
    SteppedQuotient<std::int64_t> u(w0 * s2s0x + w1 * s2s1x + s2AreaX, e.area, stepU);
    SteppedQuotient<std::int64_t> t(w0 * s2s0y + w1 * s2s1y + s2AreaY, e.area, stepV);
    // Kept on the texture: a pixel centre just outside an edge (the top-left rule) could
    // reach a texel past it.
    auto nextTexel = [&] {
      const auto sx = static_cast<std::size_t>(std::clamp<std::int64_t>(u.quotient, 0, tw - 1));
      const auto sy = static_cast<std::size_t>(std::clamp<std::int64_t>(t.quotient, 0, th - 1));
      u.Step();
      t.Step();
      return texels + (sy * static_cast<std::size_t>(tw) + sx) * 4;
    };
    // One tint for the whole triangle: the texels as they are, tinted a run at a time.
    if (uniform) {
      MixRow(
          row, first, last,
          [&](int) {
            std::uint32_t texel;
            std::memcpy(&texel, nextTexel(), 4);
            return texel;
          },
          [&](std::uint32_t* run, int count) {
            TintedRun(reinterpret_cast<const std::uint8_t*>(run), count, v[0].color, run);
          });
      return;
    }
    MixRow(
        row, first, last,
        [&](int x) {
          const SDL_Color tint =
              Interpolate(v, {w[0] + x * e.stepX[0], w[1] + x * e.stepX[1], w[2] + x * e.stepX[2]}, e.area);
          return TintedTexel(nextTexel(), tint);
        },
        [](std::uint32_t*, int) {});
  });
}

}  // namespace engine

namespace engine {

namespace {

bool Contains(const Box& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Columns of a stretched copy drawn at a time.
constexpr int kStretchedStrip = 1024;

// The rows of a copy of `source` stretched by steps of `stepX` and `stepY` (16.16 fixed point)
// and tinted. The rows of the target that land in one source row show the same texels, so a
// strip's texels are gathered once a source row and mixed over each row that lands in it; the
// clear ones at either end of a row (a glow's corners) are left out, as they leave the frame
// as it is.
class StretchedRows {
 public:
  StretchedRows(const Texture& texture, const SDL_Rect& source, const SDL_Color& tint, std::uint32_t stepX,
                std::uint32_t stepY)
      : texels_(texture.pixels().data()),
        texelPitch_(static_cast<std::size_t>(texture.width()) * 4),
        source_(source),
        tint_(tint),
        stepX_(stepX),
        stepY_(stepY),
        // Grown across, each texel covers several pixels: it is tinted once, not each time.
        tintOnce_(stepX <= 0x10000u && source.w <= kMaxTintedRow) {}

  // `height` rows of `width` pixels from `rowStart` on, `pitch` bytes apart, whose first pixel
  // and row sample the source at startX and startY.
  void Draw(std::uint8_t* rowStart, int pitch, int height, int width, std::uint32_t startX,
            std::uint32_t startY) const {
    std::array<std::uint32_t, kStretchedStrip> texels;
    int gathered = -1, first = 0, last = 0;
    std::uint32_t posY = startY;
    for (int y = 0; y < height; ++y, rowStart += pitch, posY += stepY_) {
      const int sourceRow = source_.y + static_cast<int>(posY >> 16);
      if (sourceRow != gathered) {
        Gather(sourceRow, width, startX, texels.data());
        gathered = sourceRow;
        first = 0;
        last = width;
        while (first < last && texels[static_cast<std::size_t>(first)] == 0) ++first;
        while (last > first && texels[static_cast<std::size_t>(last - 1)] == 0) --last;
      }
      TexelsOver(texels.data() + first, reinterpret_cast<std::uint32_t*>(rowStart) + first, last - first);
    }
  }

 private:
  static constexpr int kMaxTintedRow = 1024;

  // The tinted, premultiplied texels of `sourceRow` that `count` pixels from startX land in.
  void Gather(int sourceRow, int count, std::uint32_t startX, std::uint32_t* out) const {
    const std::uint8_t* texelRow = texels_ + static_cast<std::size_t>(sourceRow) * texelPitch_ + source_.x * 4;
    if (!tintOnce_) {
      TintedTexels(texelRow, startX, stepX_, count, tint_, out);
      return;
    }
    std::array<std::uint32_t, kMaxTintedRow> tinted;
    TintedRun(texelRow, source_.w, tint_, tinted.data());
    std::uint32_t posX = startX;
    for (int i = 0; i < count; ++i, posX += stepX_) out[i] = tinted[posX >> 16];
  }

  const std::uint8_t* texels_;
  std::size_t texelPitch_;
  SDL_Rect source_;
  SDL_Color tint_;
  std::uint32_t stepX_, stepY_;
  bool tintOnce_;
};

}  // namespace

// SDL steps through the source in 16.16 fixed point from half a step in, taking the texel
// each step lands in. A target reaching out of the surface it first stretches whole into a
// scratch surface and copies that over, cut by the clip, so the steps are those of the whole
// target there too (but an untinted scratch copy it mixes over the frame another way); one
// inside the surface that the clip cuts it clips itself, moving the source's edges by fractions
// of a texel. Those two are left to it.
bool SurfaceRasterizer::CanCopyStretched(const Texture& texture, const SDL_Rect& source, const SDL_Rect& target,
                                         const SDL_Color& tint) const {
  const bool inClip = Contains({clip_.x, clip_.y, clip_.w, clip_.h}, target);
  const bool pastSurface = !Contains({0, 0, surface_->w, surface_->h}, target);
  const bool inTexture = Contains({0, 0, texture.width(), texture.height()}, source);
  const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  return (inClip || (pastSurface && !untinted)) && inTexture && source.w > 0 && source.h > 0 && target.w > 0 &&
         target.h > 0 && (source.w != target.w || source.h != target.h);
}

bool SurfaceRasterizer::CopyStretched(const Texture& texture, const SDL_Rect& source, const SDL_Rect& target,
                                      const SDL_Color& tint) const {
  if (!CanCopyStretched(texture, source, target, tint)) return false;
  const Box shown = Intersect({target.x, target.y, target.w, target.h}, {drawn_.x, drawn_.y, drawn_.w, drawn_.h});
  if (tint.a == 0 || shown.w <= 0 || shown.h <= 0) return true;
  const std::uint32_t stepX = (static_cast<std::uint32_t>(source.w) << 16) / static_cast<std::uint32_t>(target.w);
  const std::uint32_t stepY = (static_cast<std::uint32_t>(source.h) << 16) / static_cast<std::uint32_t>(target.h);
  const std::uint32_t startX = stepX / 2 + static_cast<std::uint32_t>(shown.x - target.x) * stepX;
  const std::uint32_t startY = stepY / 2 + static_cast<std::uint32_t>(shown.y - target.y) * stepY;
  const StretchedRows rows{texture, source, tint, stepX, stepY};
  // In strips as wide as the gathered texels can be, each walked top to bottom.
  for (int from = 0; from < shown.w; from += kStretchedStrip) {
    const int width = std::min(kStretchedStrip, shown.w - from);
    auto* rowStart = static_cast<std::uint8_t*>(surface_->pixels) + shown.y * surface_->pitch + (shown.x + from) * 4;
    rows.Draw(rowStart, surface_->pitch, shown.h, width, startX + static_cast<std::uint32_t>(from) * stepX, startY);
  }
  return true;
}

// SDL's blended fill of a rectangle: each colour channel scaled by alpha and the pixel's by
// 255 - alpha, both divided by 255; the alpha channel the fill's plus the pixel's so scaled.
void SurfaceRasterizer::FillRect(const SDL_FRect& rect, const SDL_Color& color) const {
  const Box whole{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                  std::max(static_cast<int>(rect.h), 1)};
  const Box shown = Intersect(whole, {drawn_.x, drawn_.y, drawn_.w, drawn_.h});
  if (color.a == 0 || shown.w <= 0 || shown.h <= 0) return;
  const std::uint32_t a = color.a, keep = 255 - a;
  const std::uint32_t r = color.r * a / 255, g = color.g * a / 255, b = color.b * a / 255;
  auto* rowStart = static_cast<std::uint8_t*>(surface_->pixels) + shown.y * surface_->pitch + shown.x * 4;
  for (int y = 0; y < shown.h; ++y, rowStart += surface_->pitch) {
    auto* row = reinterpret_cast<std::uint32_t*>(rowStart);
    for (int x = 0; x < shown.w; ++x) {
      const std::uint32_t d = row[x];
      row[x] = (a + (d >> 24) * keep / 255) << 24 | (r + ((d >> 16) & 0xff) * keep / 255) << 16 |
               (g + ((d >> 8) & 0xff) * keep / 255) << 8 | (b + (d & 0xff) * keep / 255);
    }
  }
}

}  // namespace engine
