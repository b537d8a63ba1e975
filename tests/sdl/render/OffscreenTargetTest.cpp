/*
 * Covers what the offscreen target offers besides being drawn on: saving its frame as a PNG,
 * reading a pixel back, and coping with bad sizes, coordinates and paths. The saved file is read
 * back with SDL_image rather than by the engine, so it has to be a valid PNG and not just one the
 * engine understands.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/ui/UIImage.h"
#include "tests/sdl/render/RenderSceneFixture.h"

namespace {

using render_test::Bytes;
using render_test::kSky;

class RenderOffscreen : public render_test::RenderSceneTest {};

TEST_F(RenderOffscreen, SavesTheLastFrameAsAReadablePng) {
  const engine::Color orange = engine::Color::FromBytes(250, 120, 10);
  Build([&orange](engine::Scene& s) {
    auto& hud = s.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    AddElement(s, hud, {0, 0, 270, 960}).AddComponent<engine::UIImage>().SetColor(orange);
  });
  Draw();
  const std::filesystem::path file = std::filesystem::path(RB_TEST_BINARY_DIR) / "offscreen-frame.png";
  // A file left by an earlier run would otherwise let the test pass even if nothing was written.
  std::filesystem::remove(file);
  ASSERT_TRUE(target.SavePng(file.string()));

  engine::SdlHandle<SDL_Surface> loaded(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(loaded) << IMG_GetError();
  EXPECT_EQ(loaded->w, 540);
  EXPECT_EQ(loaded->h, 960);
  // The loader picks the pixel format; RGBA32 fixes the bytes in memory as red, green, blue, alpha
  // on either endianness, which the lambda below relies on.
  engine::SdlHandle<SDL_Surface> rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_TRUE(rgba);
  auto pixel = [&rgba](int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Bytes{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(100, 500), orange.ToBytes());
  EXPECT_EQ(pixel(400, 500), kSky);
}

TEST_F(RenderOffscreen, BadRequestsWarnInsteadOfFailing) {
  engine::LogCapture log;
  EXPECT_EQ(target.PixelAt(540, 0), engine::kClear);
  EXPECT_FALSE(target.SavePng((std::filesystem::path(RB_TEST_BINARY_DIR) / "no-such-dir" / "x.png").string()));
  engine::OffscreenTarget tiny(0, -3);
  EXPECT_EQ(tiny.width(), 1);
  EXPECT_EQ(tiny.height(), 1);
  // The capture has been listening since the start of the test, so this counts the warnings of the
  // bad pixel, the failed save and the bad size together; one more warning anywhere above breaks
  // it.
  EXPECT_EQ(log.Warnings().size(), 4u);
  EXPECT_TRUE(log.Contains("RENDER: pixel (540, 0) is outside the 540x960 offscreen target"));
  // In our words with the system's reason, not the image library's "Couldn't open …".
  EXPECT_TRUE(log.Contains("RENDER: could not save the frame: cannot write "));
  EXPECT_TRUE(log.Contains("x.png: its folder does not exist"));
  EXPECT_FALSE(log.Contains("Couldn't"));
}

}  // namespace
