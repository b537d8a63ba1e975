/*
 * Pins the CPU side of a texture through small cases: each writes pixels or cuts a sprite, then
 * compares exact bytes, version numbers or log lines. Writes change the stored bytes at once,
 * while the version moves only with Apply. Cases that expect a warning start a LogCapture before
 * the calls that may log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color;
using engine::Texture;

TEST(Texture, FillSetAndGetWorkOnRgbaBytesTopRowFirst) {
  Texture texture(3, 2, engine::kClear, "waveform");
  texture.Fill(Color::FromBytes(10, 20, 30, 40));
  const Color red{1, 0, 0, 1};
  texture.SetPixel(1, 0, red);
  // 2.0 clamps to 255, -1.0 to 0, and 0.5 * 255 = 127.5 rounds up to 128.
  texture.SetPixel(2, 1, {2.0f, -1.0f, 0.5f, 1.0f});  // clamped and rounded to bytes

  EXPECT_EQ(texture.GetPixel(1, 0), red);
  EXPECT_EQ(texture.GetPixel(0, 1), Color::FromBytes(10, 20, 30, 40));
  EXPECT_EQ(texture.GetPixel(2, 1), Color::FromBytes(255, 0, 128, 255));
  // Pixel (x, y) starts at byte 4 * (y * 3 + x), so (1, 0) is at 4 and (2, 1) at 20.
  const std::vector<std::uint8_t> expected{10, 20, 30, 40, 255, 0,  0,  255, 10,  20, 30,  40,
                                           10, 20, 30, 40, 10,  20, 30, 40,  255, 0,  128, 255};
  EXPECT_EQ(texture.pixels(), expected);

  texture.Fill(engine::kBlack);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(texture.GetPixel(x, y), engine::kBlack) << x << "," << y;
}

TEST(Texture, ApplyBumpsTheVersionTheRendererUploadsOn) {
  Texture texture(4, 4);
  const auto before = texture.version();
  texture.SetPixel(0, 0, engine::kWhite);
  EXPECT_EQ(texture.version(), before) << "writes alone are not published";
  texture.Apply();
  // The second call has no new writes to publish, yet still adds one.
  texture.Apply();
  EXPECT_EQ(texture.version(), before + 2);
}

TEST(Texture, PixelsOutsideWarnOnceAndChangeNothing) {
  engine::LogCapture log;
  Texture texture(2, 2, engine::kWhite, "glow");
  texture.SetPixel(2, 0, engine::kBlack);
  texture.SetPixel(-1, 1, engine::kBlack);
  EXPECT_EQ(texture.GetPixel(0, 5), engine::kClear);
  // Three accesses fell outside, but only the first is logged, so the message names (2, 0).
  EXPECT_EQ(log.Warnings().size(), 1u);
  EXPECT_TRUE(log.Contains("RENDER: texture 'glow': pixel (2, 0) is outside its 2x2 pixels"));
  EXPECT_EQ(texture.pixels(), std::vector<std::uint8_t>(16, 255));

  // A negative width becomes 0, which leaves no pixel bytes whatever the height.
  Texture empty(-3, 2, engine::kWhite, "bad");
  EXPECT_EQ(empty.width(), 0);
  EXPECT_TRUE(empty.pixels().empty());
}

TEST(Texture, SpriteRectIsCutToItsTexture) {
  engine::LogCapture log;
  auto texture = std::make_shared<Texture>(64, 32, engine::kWhite, "atlas");
  EXPECT_EQ(engine::Sprite(texture).rect(), (engine::Rect{0, 0, 64, 32}));
  const engine::Sprite inside(texture, {16, 0, 16, 16});
  EXPECT_EQ(inside.rect(), (engine::Rect{16, 0, 16, 16}));
  EXPECT_TRUE(log.Warnings().empty());
  // Right edge 48 + 32 = 80 passes 64 and bottom edge 16 + 32 = 48 passes 32, so both sizes shrink
  // to 16 while the corner stays.
  const engine::Sprite over(texture, {48, 16, 32, 32});
  EXPECT_EQ(over.rect(), (engine::Rect{48, 16, 16, 16}));
  EXPECT_TRUE(log.Contains("reaches outside texture 'atlas'"));
}

}  // namespace
