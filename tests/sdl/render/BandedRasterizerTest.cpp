// A frame drawn in bands on threads against the same frame drawn by one rasterizer in one go:
// the same bytes, with more pieces than the list first holds, a flush in the middle, and a
// second frame on the same rasterizer; and when a frame is shared out at all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "engine/core/WorkerPool.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/BandedRasterizer.h"
#include "engine/render/sdl/SdlHandles.h"
#include "engine/render/sdl/SurfaceRasterizer.h"

namespace {

using engine::BandedRasterizer;
using engine::SdlHandle;
using engine::SurfaceRasterizer;

constexpr int kWidth = 120;
constexpr int kHeight = 11 * BandedRasterizer::kBandRows - 9;  // the last band short
constexpr SDL_Rect kClip{4, 3, 110, kHeight - 10};

class BandedRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& surface : surfaces_) {
      surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
      ASSERT_TRUE(surface);
    }
    texture_ = std::make_shared<engine::Texture>(7, 5);
    for (int y = 0; y < texture_->height(); ++y)
      for (int x = 0; x < texture_->width(); ++x)
        texture_->SetPixel(x, y, engine::Color::FromBytes(Byte(), Byte(), Byte(), Byte()));
  }

  Uint8 Byte() { return static_cast<Uint8>(random_() & 0xff); }

  // `count` pieces of every kind, the same to the direct rasterizer and to both banded ones.
  void DrawPieces(int count, const SurfaceRasterizer& direct, BandedRasterizer& alone, BandedRasterizer& threaded) {
    std::uniform_real_distribution<float> x(-20.0f, kWidth + 20.0f), y(-20.0f, kHeight + 20.0f), step(-25.0f, 25.0f);
    for (int i = 0; i < count; ++i) {
      // Mostly small triangles, as a frame's are, and now and then one across the whole height.
      SDL_Vertex v[3];
      const SDL_FPoint anchor{x(random_), y(random_)};
      const SDL_Color color{Byte(), Byte(), Byte(), i % 4 == 0 ? Uint8{255} : Byte()};
      for (int k = 0; k < 3; ++k) {
        SDL_FPoint p{anchor.x + step(random_), anchor.y + step(random_)};
        if (i % 97 == 0 && k == 2) p.y = k * kHeight / 2.0f;
        v[k] = {p,
                i % 5 == 0 ? SDL_Color{Byte(), Byte(), Byte(), Byte()} : color,
                {static_cast<float>(Byte()) / 255.0f, static_cast<float>(Byte()) / 255.0f}};
      }
      const SDL_Rect target{static_cast<int>(anchor.x), static_cast<int>(anchor.y), 3 + Byte() % 60, 3 + Byte() % 90};
      const SDL_FRect rect{anchor.x, anchor.y, step(random_) + 26.0f, step(random_) + 26.0f};
      const SDL_Rect source{0, 0, texture_->width(), texture_->height()};
      switch (i % 5) {
        case 0:
        case 1:
          direct.Fill(v, i % 2 == 1);
          alone.Fill(v[0], v[1], v[2], i % 2 == 1);
          threaded.Fill(v[0], v[1], v[2], i % 2 == 1);
          break;
        case 2:
          direct.Copy(v, *texture_);
          alone.Copy(v[0], v[1], v[2], *texture_);
          threaded.Copy(v[0], v[1], v[2], *texture_);
          break;
        case 3: {
          const bool drawn = direct.CopyStretched(*texture_, source, target, color);
          EXPECT_EQ(alone.CopyStretched(*texture_, source, target, color), drawn);
          EXPECT_EQ(threaded.CopyStretched(*texture_, source, target, color), drawn);
          break;
        }
        default:
          direct.FillRect(rect, color);
          alone.FillRect(rect, color);
          threaded.FillRect(rect, color);
      }
    }
  }

  void ExpectSame(const char* what) const {
    const auto bytes = static_cast<std::size_t>(kWidth * kHeight * 4);
    EXPECT_EQ(std::memcmp(surfaces_[0]->pixels, surfaces_[1]->pixels, bytes), 0) << what << ": drawn alone";
    EXPECT_EQ(std::memcmp(surfaces_[0]->pixels, surfaces_[2]->pixels, bytes), 0) << what << ": drawn on threads";
  }

  std::mt19937 random_{3};
  SdlHandle<SDL_Surface> surfaces_[3];
  std::shared_ptr<engine::Texture> texture_;
};

TEST_F(BandedRasterizerTest, DrawsOnThreadsTheFrameOneRasterizerDraws) {
  BandedRasterizer alone(0), threaded(3, 0.0);  // no budget: every frame shared out
  for (int frame = 0; frame < 2; ++frame) {
    const SurfaceRasterizer direct(surfaces_[0].get(), kClip);
    alone.Begin(surfaces_[1].get(), kClip);
    threaded.Begin(surfaces_[2].get(), kClip);
    const SDL_Color bars{0, 0, 0, 255}, area{Byte(), Byte(), Byte(), 255};
    direct.Clear(bars, area);
    alone.Clear(bars, area);
    threaded.Clear(bars, area);
    // More than the list holds at first in the first frame; a flush half-way, as before a text.
    const int pieces = static_cast<int>(BandedRasterizer::kFirstCapacity) + 1500;
    DrawPieces(pieces / 2, direct, alone, threaded);
    threaded.Flush();
    alone.Flush();
    ExpectSame(frame == 0 ? "first frame, half-way" : "second frame, half-way");
    DrawPieces(pieces - pieces / 2, direct, alone, threaded);
    alone.End();
    threaded.End();
    ExpectSame(frame == 0 ? "first frame" : "second frame");
  }
  EXPECT_EQ(alone.threads(), 0);
  if (threaded.threads() == 0) GTEST_SKIP() << "one core: the frame was drawn on the calling thread alone";
}

// A frame is shared out only after one whose drawing took longer than the budget, and goes back
// to one thread once a frame keeps well within it; threads are made only when first needed.
TEST_F(BandedRasterizerTest, SharesAFrameOutOnlyAfterOneOverTheBudget) {
  BandedRasterizer patient(3, 1e9), hurried(3, 1e-9);
  auto frame = [&](BandedRasterizer& rasterizer, int pieces) {
    rasterizer.Begin(surfaces_[1].get(), kClip);
    const int threads = rasterizer.threads();
    for (int i = 0; i < pieces; ++i)
      rasterizer.FillRect({static_cast<float>(i % 50), static_cast<float>(i % 600), 40, 40}, {1, 2, 3, 255});
    rasterizer.End();
    return threads;
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(patient, 500), 0);
  EXPECT_EQ(patient.threadsMade(), 0) << "a rasterizer within its budget makes no threads";
  EXPECT_GT(patient.lastFrameSeconds(), 0.0);

  EXPECT_EQ(frame(hurried, 500), 0) << "the first frame has no drawing time to go by";
  EXPECT_EQ(hurried.threadsMade(), 0);
  if (engine::WorkerPool::WorkersFor(3) == 0) GTEST_SKIP() << "one core: there are no threads to share a frame with";
  const int sharedWith = frame(hurried, 500);
  EXPECT_GT(sharedWith, 0);
  EXPECT_EQ(sharedWith, hurried.threadsMade());
  // An empty frame takes no time: well within any budget.
  EXPECT_GT(frame(hurried, 0), 0) << "the frame after one over the budget is shared out";
  EXPECT_EQ(frame(hurried, 0), 0) << "back on one thread after a frame well within the budget";
}

}  // namespace
