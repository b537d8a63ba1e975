// The in-memory rasterizer against SDL's own software renderer: the same triangles drawn by
// both onto the same background must leave the same bytes, for opaque and blended flat fills,
// vertex-coloured ones and tinted textures, thin and degenerate triangles, corners off the
// surface and a clip rectangle; blended rectangle fills too. And a band of rows draws, in
// those rows, what the whole draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <array>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlHandles.h"
#include "engine/render/sdl/SurfaceRasterizer.h"
#include "engine/render/sdl/TextureCache.h"

namespace {

using engine::SdlHandle;
using engine::SurfaceRasterizer;

constexpr int kWidth = 96;
constexpr int kHeight = 80;
constexpr SDL_Rect kClip{6, 4, 80, 70};

// `source` of `texture` copied over `target` with `tint` by SDL's renderer, flushed.
void SdlStretch(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
                const SDL_Color& tint) {
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const SDL_FRect to{static_cast<float>(target.x), static_cast<float>(target.y), static_cast<float>(target.w),
                     static_cast<float>(target.h)};
  SDL_RenderCopyF(renderer, texture, &source, &to);
  SDL_RenderFlush(renderer);
}

enum class Kind { Opaque, Blended, Textured };

class SurfaceRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdlSurface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    ownSurface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(sdlSurface_ && ownSurface_);
    renderer_.reset(SDL_CreateSoftwareRenderer(sdlSurface_.get()));
    ASSERT_TRUE(renderer_);
    textures_ = std::make_unique<engine::TextureCache>(renderer_.get());
    texture_ = std::make_shared<engine::Texture>(13, 9);
    for (int y = 0; y < texture_->height(); ++y)
      for (int x = 0; x < texture_->width(); ++x)
        texture_->SetPixel(x, y, engine::Color::FromBytes(Byte(), Byte(), Byte(), (x + y) % 4 == 0 ? 255 : Byte()));
    texture_->Apply();
    SDL_RenderSetClipRect(renderer_.get(), &kClip);
  }

  Uint8 Byte() { return static_cast<Uint8>(random_() & 0xff); }

  // Both surfaces get the same background, mostly opaque as the match's frame is.
  void Background() {
    auto* sdl = static_cast<std::uint32_t*>(sdlSurface_->pixels);
    for (int i = 0; i < kWidth * kHeight; ++i)
      sdl[i] = (random_() % 8 == 0 ? static_cast<std::uint32_t>(Byte()) << 24 : 0xff000000u) | (random_() & 0xffffff);
    std::memcpy(ownSurface_->pixels, sdl, static_cast<std::size_t>(kWidth * kHeight * 4));
  }

  void Draw(Kind kind, const SDL_Vertex* v) {
    SDL_SetRenderDrawBlendMode(renderer_.get(), kind == Kind::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Texture* texture = kind == Kind::Textured ? textures_->Get(texture_) : nullptr;
    SDL_RenderGeometry(renderer_.get(), texture, v, 3, nullptr, 0);
    SDL_RenderFlush(renderer_.get());
    const SurfaceRasterizer own(ownSurface_.get(), kClip);
    if (kind == Kind::Textured)
      own.Copy(v, *texture_);
    else
      own.Fill(v, kind == Kind::Blended);
  }

  // A part of the texture, a texel to all of it.
  SDL_Rect RandomSource() {
    SDL_Rect source{static_cast<int>(random_() % 13), static_cast<int>(random_() % 9), 0, 0};
    source.w = 1 + static_cast<int>(random_() % static_cast<unsigned>(13 - source.x));
    source.h = 1 + static_cast<int>(random_() % static_cast<unsigned>(9 - source.y));
    return source;
  }

  // Every third one leaves the texture as it is, the others tint it and see through it.
  SDL_Color RandomTint(int i) {
    return i % 3 == 0 ? SDL_Color{255, 255, 255, 255} : SDL_Color{Byte(), Byte(), Byte(), Byte()};
  }

  // `source` of the texture copied over `target` by SDL and by the rasterizer; what the
  // rasterizer's CopyStretched says.
  bool Stretch(const SDL_Rect& source, const SDL_Rect& target, const SDL_Color& tint) {
    SDL_Texture* texture = textures_->Get(texture_);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SdlStretch(renderer_.get(), texture, source, target, tint);
    return SurfaceRasterizer(ownSurface_.get(), kClip).CopyStretched(*texture_, source, target, tint);
  }

  // The first pixel where the two surfaces differ, or -1.
  int FirstDifference() const {
    const auto* a = static_cast<const std::uint32_t*>(sdlSurface_->pixels);
    const auto* b = static_cast<const std::uint32_t*>(ownSurface_->pixels);
    for (int i = 0; i < kWidth * kHeight; ++i)
      if (a[i] != b[i]) return i;
    return -1;
  }

  void ExpectSame(const char* what, int triangle) {
    const int at = FirstDifference();
    if (at < 0) return;
    const auto sdl = static_cast<const std::uint32_t*>(sdlSurface_->pixels)[at];
    const auto own = static_cast<const std::uint32_t*>(ownSurface_->pixels)[at];
    ADD_FAILURE() << what << " triangle " << triangle << ": pixel (" << at % kWidth << ", " << at / kWidth << ") is "
                  << std::hex << own << ", SDL drew " << sdl;
  }

  std::mt19937 random_{7};
  SdlHandle<SDL_Surface> sdlSurface_, ownSurface_;
  SdlHandle<SDL_Renderer> renderer_;
  std::unique_ptr<engine::TextureCache> textures_;
  std::shared_ptr<engine::Texture> texture_;
};

TEST_F(SurfaceRasterizerTest, DrawsWhatSdlDrawsToTheByte) {
  std::uniform_int_distribution<int> x(-30, kWidth + 30), y(-30, kHeight + 30), alpha(0, 3);
  std::uniform_real_distribution<float> uv(0.0f, 1.0f);
  for (Kind kind : {Kind::Opaque, Kind::Blended, Kind::Textured}) {
    const char* name = kind == Kind::Opaque ? "opaque" : kind == Kind::Blended ? "blended" : "textured";
    for (int i = 0; i < 300; ++i) {
      Background();
      // Alpha 0 and 255 take their own paths; one triangle in four has a colour per vertex.
      const Uint8 a = std::array<Uint8, 4>{0, 255, Byte(), Byte()}[static_cast<std::size_t>(alpha(random_))];
      const SDL_Color color{Byte(), Byte(), Byte(), a};
      const bool perVertex = i % 4 == 0;
      SDL_Vertex v[3];
      for (SDL_Vertex& corner : v) {
        corner.position = {static_cast<float>(x(random_)), static_cast<float>(y(random_))};
        corner.color = perVertex ? SDL_Color{Byte(), Byte(), Byte(), Byte()} : color;
        corner.tex_coord = {uv(random_), uv(random_)};
      }
      // Every third triangle is a sliver: two corners a pixel apart, or a line.
      if (i % 3 == 1) v[2].position = {v[1].position.x + static_cast<float>(i % 2), v[1].position.y + 1.0f};
      if (i % 9 == 2) v[2].position = v[1].position;
      Draw(kind, v);
      ExpectSame(name, i);
    }
  }
}

// Each side of a triangle is bounded by one leaning edge or two: a level edge at the top or
// the bottom leaves one on each side, otherwise the side with the middle corner has two.
// Both windings, each kind of fill, corners on and off the clip.
TEST_F(SurfaceRasterizerTest, DrawsTrianglesWithOneOrTwoEdgesASideAsSdlDoes) {
  using Corners = std::array<SDL_FPoint, 3>;
  const std::vector<std::pair<const char*, Corners>> cases{
      {"level top", {{{10, 8}, {70, 8}, {40, 60}}}},
      {"level bottom", {{{40, 6}, {75, 66}, {12, 66}}}},
      {"level top past the clip", {{{-20, 2}, {120, 2}, {50, 90}}}},
      {"middle corner on the left", {{{50, 5}, {70, 70}, {8, 30}}}},
      {"middle corner on the right", {{{30, 6}, {82, 40}, {20, 72}}}},
      {"thin, middle corner on the left", {{{60, 4}, {61, 74}, {20, 40}}}},
      {"steep, middle corner on the right", {{{20, 4}, {90, 20}, {22, 76}}}},
  };
  int n = 0;
  for (Kind kind : {Kind::Opaque, Kind::Blended, Kind::Textured})
    for (const auto& [name, corners] : cases)
      for (bool reversed : {false, true}) {
        Background();
        SDL_Vertex v[3];
        for (int k = 0; k < 3; ++k) {
          const SDL_FPoint& p = corners[static_cast<std::size_t>(reversed ? 2 - k : k)];
          // Texture coordinates within 0..1, as the renderer hands them over.
          const SDL_FPoint uv{std::clamp(p.x / kWidth, 0.0f, 1.0f), std::clamp(p.y / kHeight, 0.0f, 1.0f)};
          v[k] = {p, {Byte(), Byte(), Byte(), kind == Kind::Opaque ? Uint8{255} : Byte()}, uv};
        }
        if (n % 2 == 0) v[1].color = v[2].color = v[0].color;  // one colour, and one per corner
        Draw(kind, v);
        ExpectSame(name, n++);
      }
}

// Glows and pictures are stretched copies: shrunk and grown, tinted or not, see-through
// tints, parts of the texture and all of it, up to the clip's edges.
TEST_F(SurfaceRasterizerTest, StretchesATextureOverARectangleAsSdlCopiesIt) {
  std::uniform_int_distribution<int> left(kClip.x, kClip.x + kClip.w - 1), top(kClip.y, kClip.y + kClip.h - 1);
  for (int i = 0; i < 300; ++i) {
    Background();
    SDL_Rect target{left(random_), top(random_), 0, 0};
    target.w = 1 + static_cast<int>(random_() % static_cast<unsigned>(kClip.x + kClip.w - target.x));
    target.h = 1 + static_cast<int>(random_() % static_cast<unsigned>(kClip.y + kClip.h - target.y));
    const SDL_Rect source = RandomSource();
    if (source.w == target.w && source.h == target.h) ++target.w;
    if (target.x + target.w > kClip.x + kClip.w) target.x = kClip.x + kClip.w - target.w;
    ASSERT_TRUE(Stretch(source, target, RandomTint(i))) << i;
    ExpectSame("stretched", i);
  }
}

// A glow that reaches past the surface's edges shows the part of it inside the clip, sampled
// as the whole of it is; some lie wholly outside.
TEST_F(SurfaceRasterizerTest, StretchesACopyReachingOutOfTheSurfaceAsSdlShowsItsPartInTheClip) {
  std::uniform_int_distribution<int> size(1, kWidth + 40), overhang(1, 30);
  for (int i = 0; i < 300; ++i) {
    Background();
    SDL_Rect target{0, 0, size(random_), size(random_) * kHeight / kWidth + 1};
    // Each side in turn reaches out, and every fourth copy out of two sides at once.
    const int side = i % 4;
    target.x = side == 0   ? -overhang(random_)
               : side == 1 ? kWidth - target.w + overhang(random_)
                           : static_cast<int>(random_() % kWidth) - target.w / 2;
    target.y = side == 2   ? -overhang(random_)
               : side == 3 ? kHeight - target.h + overhang(random_)
                           : static_cast<int>(random_() % kHeight) - target.h / 2;
    if (i % 4 == 3) target.x = -overhang(random_);
    const SDL_Rect source = RandomSource();
    if (source.w == target.w && source.h == target.h) ++target.w;
    // Tinted in colour or seen through: an untinted copy SDL mixes another way.
    const SDL_Color tint = std::array<SDL_Color, 3>{
        SDL_Color{255, 255, 255, static_cast<Uint8>(Byte() % 255)}, SDL_Color{Byte(), Byte(), 0, 255},
        SDL_Color{Byte(), Byte(), Byte(), Byte()}}[static_cast<std::size_t>(i % 3)];
    ASSERT_TRUE(Stretch(source, target, tint)) << i;
    ExpectSame("stretched past the surface", i);
  }
}

// Two wide surfaces, one SDL draws on (blending) and one the rasterizer does, with the same
// opaque background.
struct WideSurfaces {
  WideSurfaces(int w, int h)
      : width(w),
        height(h),
        sdl(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(sdl ? SDL_CreateSoftwareRenderer(sdl.get()) : nullptr),
        textures(renderer.get()) {
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
  }
  bool ok() const { return sdl && own && renderer; }
  std::size_t bytes() const { return static_cast<std::size_t>(width * height * 4); }
  void Background(std::mt19937& random) {
    auto* pixels = static_cast<std::uint32_t*>(sdl->pixels);
    for (int k = 0; k < width * height; ++k) pixels[k] = 0xff000000u | (random() & 0xffffff);
    std::memcpy(own->pixels, pixels, bytes());
  }
  bool Same() const { return std::memcmp(sdl->pixels, own->pixels, bytes()) == 0; }

  int width, height;
  SdlHandle<SDL_Surface> sdl, own;
  SdlHandle<SDL_Renderer> renderer;
  engine::TextureCache textures;
};

// Rows longer than the runs texels are mixed in, over a texture with clear texels (which must
// leave the pixels under them as they are): a textured triangle and stretched copies across a
// wide surface.
TEST(SurfaceRasterizerWideTest, MixesLongRowsOfTexelsAsSdlDoes) {
  constexpr int kWide = 700, kTall = 24;
  WideSurfaces surfaces(kWide, kTall);
  ASSERT_TRUE(surfaces.ok());
  SDL_Renderer* renderer = surfaces.renderer.get();
  std::mt19937 random(11);
  auto texture = std::make_shared<engine::Texture>(9, 5);
  for (int y = 0; y < texture->height(); ++y)
    for (int x = 0; x < texture->width(); ++x)
      texture->SetPixel(x, y,
                        engine::Color::FromBytes(random() & 0xff, random() & 0xff, random() & 0xff,
                                                 (x + y) % 3 == 0 ? 0 : random() & 0xff));
  texture->Apply();
  SDL_Texture* sdlTexture = surfaces.textures.Get(texture);
  const SurfaceRasterizer own(surfaces.own.get(), {0, 0, kWide, kTall});
  const std::vector<std::pair<SDL_Rect, SDL_Color>> copies{{{3, 2, 690, 20}, {255, 255, 255, 255}},
                                                           {{0, 0, 600, 24}, {200, 120, 40, 170}},
                                                           {{-5, 1, 710, 9}, {90, 200, 255, 255}}};
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const auto& [target, tint] = copies[i];
    surfaces.Background(random);
    const SDL_Rect whole{0, 0, texture->width(), texture->height()};
    SdlStretch(renderer, sdlTexture, whole, target, tint);
    // And a textured triangle over it, corner to corner.
    const SDL_Vertex triangle[3] = {{{1, 0}, tint, {0, 0}}, {{699, 3}, tint, {1, 0.2f}}, {{20, 23}, tint, {0.1f, 1}}};
    SDL_RenderGeometry(renderer, sdlTexture, triangle, 3, nullptr, 0);
    SDL_RenderFlush(renderer);
    ASSERT_TRUE(own.CopyStretched(*texture, whole, target, tint)) << i;
    own.Copy(triangle, *texture);
    EXPECT_TRUE(surfaces.Same()) << "copy " << i;
  }
}

// A glow's texture is clear around its edge and in spots inside; rows of a copy that sample
// one texture row show the same texels. Here the right edge is clear on every other row only,
// so some rows end in clear texels and some do not. Copies over the whole of a surface wider
// than the rasterizer takes in one strip, grown and shrunk, tinted or not.
TEST(SurfaceRasterizerWideTest, StretchesGlowsWithClearEdgesAcrossAWideSurfaceAsSdlDoes) {
  constexpr int kWide = 1100, kTall = 40;
  WideSurfaces surfaces(kWide, kTall);
  ASSERT_TRUE(surfaces.ok());
  SDL_Renderer* renderer = surfaces.renderer.get();
  std::mt19937 random(5);
  constexpr int kSize = 12;
  auto glow = std::make_shared<engine::Texture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool border = x < 2 || y < 1 || (x >= kSize - 3 && y % 2 == 0) || y >= kSize - 1;
      const bool spot = (x * 7 + y * 3) % 5 == 0;
      glow->SetPixel(x, y,
                     engine::Color::FromBytes(random() & 0xff, random() & 0xff, random() & 0xff,
                                              border || spot ? 0 : 1 + random() % 255));
    }
  glow->Apply();
  SDL_Texture* sdlTexture = surfaces.textures.Get(glow);
  const SurfaceRasterizer own(surfaces.own.get(), {0, 0, kWide, kTall});
  const SDL_Rect whole{0, 0, kSize, kSize}, leftPart{3, 2, 9, 8};
  const std::vector<std::tuple<SDL_Rect, SDL_Rect, SDL_Color>> copies{
      {whole, {0, 0, kWide, kTall}, {255, 255, 255, 255}},    // grown, two strips
      {whole, {5, 3, 1090, 31}, {230, 140, 60, 200}},         // grown, seen through
      {leftPart, {40, 0, 1050, 40}, {80, 255, 200, 255}},     // part of it, clear at no left end
      {whole, {300, 10, 7, 9}, {255, 255, 255, 120}},         // shrunk
      {whole, {-30, -4, 1160, 50}, {120, 220, 255, 255}}};    // past the surface, tinted
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const auto& [source, target, tint] = copies[i];
    surfaces.Background(random);
    SdlStretch(renderer, sdlTexture, source, target, tint);
    ASSERT_TRUE(own.CopyStretched(*glow, source, target, tint)) << i;
    EXPECT_TRUE(surfaces.Same()) << "copy " << i;
  }
}

TEST_F(SurfaceRasterizerTest, LeavesToSdlTheCopiesItWouldClipOrNotStretch) {
  Background();
  const SurfaceRasterizer own(ownSurface_.get(), kClip);
  const SDL_Color tint{255, 255, 255, 255};
  const SDL_Rect whole{0, 0, 13, 9};
  for (const auto& [source, target] : std::vector<std::pair<SDL_Rect, SDL_Rect>>{
           {whole, {kClip.x - 1, kClip.y, 20, 20}},             // over the clip's left edge, in the surface
           {whole, {-3, kClip.y, 20, 20}},                      // past the surface, untinted
           {whole, {kClip.x + kClip.w - 19, kClip.y, 20, 20}},  // over its right edge
           {whole, {kClip.x, kClip.y + kClip.h - 10, 20, 11}},  // over its bottom
           {{5, 0, 13, 9}, {kClip.x, kClip.y, 20, 20}},         // past the texture
           {whole, {kClip.x, kClip.y, 13, 9}},                  // one size: not stretched
           {whole, {kClip.x, kClip.y, 0, 20}}}) {
    EXPECT_FALSE(own.CopyStretched(*texture_, source, target, tint));
  }
  ExpectSame("refused copy", 0);
}

TEST_F(SurfaceRasterizerTest, ClearsAsSdlClearsAndFillsTheClip) {
  Background();
  const SDL_Color bars{0, 0, 0, 255}, area{Byte(), Byte(), Byte(), 255};
  SDL_Renderer* sdl = renderer_.get();
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, bars.r, bars.g, bars.b, bars.a);
  SDL_RenderClear(sdl);
  SDL_SetRenderDrawColor(sdl, area.r, area.g, area.b, area.a);
  SDL_RenderFillRect(sdl, &kClip);
  SDL_RenderFlush(sdl);
  SurfaceRasterizer(ownSurface_.get(), kClip).Clear(bars, area);
  ExpectSame("clear", 0);
}

// Particles are small blended squares, at fractions of a pixel, some past the clip or the
// surface, some thinner than a pixel.
TEST_F(SurfaceRasterizerTest, FillsBlendedRectanglesAsSdlDoes) {
  std::uniform_real_distribution<float> at(-20.0f, 100.0f), size(0.05f, 40.0f);
  SDL_Renderer* sdl = renderer_.get();
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  for (int i = 0; i < 300; ++i) {
    Background();
    SDL_FRect rect{at(random_), at(random_), size(random_), size(random_)};
    if (i % 3 == 0) rect = {std::floor(rect.x), std::floor(rect.y), std::ceil(rect.w), std::ceil(rect.h)};
    const Uint8 a = std::array<Uint8, 4>{0, 255, Byte(), Byte()}[static_cast<std::size_t>(i % 4)];
    const SDL_Color color{Byte(), Byte(), Byte(), a};
    SDL_SetRenderDrawColor(sdl, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(sdl, &rect);
    SDL_RenderFlush(sdl);
    SurfaceRasterizer(ownSurface_.get(), kClip).FillRect(rect, color);
    ExpectSame("rectangle", i);
  }
}

// Every kind of piece drawn band by band, in bands of a few rows and of one, leaves what it
// leaves drawn whole; the bands past the clip and past the surface draw nothing.
TEST_F(SurfaceRasterizerTest, DrawsBandByBandWhatItDrawsWhole) {
  std::uniform_int_distribution<int> x(-30, kWidth + 30), y(-30, kHeight + 30);
  std::uniform_real_distribution<float> uv(0.0f, 1.0f);
  const SurfaceRasterizer whole(sdlSurface_.get(), kClip);
  const SurfaceRasterizer banded(ownSurface_.get(), kClip);
  auto corners = [&](SDL_Vertex* v, bool perVertex) {
    const SDL_Color color{Byte(), Byte(), Byte(), Byte()};
    for (int k = 0; k < 3; ++k)
      v[k] = {{static_cast<float>(x(random_)), static_cast<float>(y(random_))},
              perVertex ? SDL_Color{Byte(), Byte(), Byte(), Byte()} : color,
              {uv(random_), uv(random_)}};
  };
  for (int rows : {1, 7, 16}) {
    Background();
    auto draw = [&](const SurfaceRasterizer& r, int i, const SDL_Vertex* v, const SDL_Rect& source,
                    const SDL_Rect& target, const SDL_FRect& rect, const SDL_Color& color) {
      switch (i % 5) {
        case 0: r.Fill(v, i % 2 == 0); break;
        case 1: r.Fill(v, true); break;
        case 2: r.Copy(v, *texture_); break;
        case 3: r.CopyStretched(*texture_, source, target, color); break;
        default: r.FillRect(rect, color); break;
      }
    };
    for (int i = 0; i < 200; ++i) {
      SDL_Vertex v[3];
      corners(v, i % 3 == 0);
      const SDL_Rect source = RandomSource();
      const SDL_Rect target{kClip.x + static_cast<int>(random_() % 40), kClip.y + static_cast<int>(random_() % 30),
                            1 + static_cast<int>(random_() % 40), 2 + static_cast<int>(random_() % 40)};
      const SDL_FRect rect{static_cast<float>(x(random_)), static_cast<float>(y(random_)), 0.5f + uv(random_) * 30.0f,
                           0.5f + uv(random_) * 30.0f};
      const SDL_Color color = RandomTint(i);
      if (i == 100) {
        whole.Clear({0, 0, 0, 255}, color);
        for (int top = -rows; top < kHeight + rows; top += rows)
          banded.Band(top, top + rows).Clear({0, 0, 0, 255}, color);
      }
      draw(whole, i, v, source, target, rect, color);
      for (int top = -rows; top < kHeight + rows; top += rows)
        draw(banded.Band(top, top + rows), i, v, source, target, rect, color);
    }
    const int at = FirstDifference();
    EXPECT_EQ(at, -1) << "bands of " << rows << " rows differ at (" << at % kWidth << ", " << at / kWidth << ")";
  }
}

TEST_F(SurfaceRasterizerTest, RefusesSurfacesOfOtherLayouts) {
  SdlHandle<SDL_Surface> rgb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA8888));
  EXPECT_FALSE(SurfaceRasterizer::CanDraw(rgb.get()));
  EXPECT_FALSE(SurfaceRasterizer::CanDraw(nullptr));
  EXPECT_TRUE(SurfaceRasterizer::CanDraw(sdlSurface_.get()));
}

}  // namespace
