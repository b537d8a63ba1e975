/*
 * Checks the two mappings that place a picture on the output: world points through the camera to
 * pixels, and an output size to the game area within it. The expected positions are worked out by
 * hand from the field of view, the camera pose and the viewport, so the tests do not repeat the
 * engine's own formula. No scene or renderer is involved.
 */
#include <gtest/gtest.h>

#include "engine/base/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/Letterbox.h"

namespace {

using engine::CameraView;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

constexpr Rect kPortrait{0, 0, 540, 960};

TEST(RenderProjection, PointsLandWhereTheFieldOfViewAndPortraitAspectPutThem) {
  // 90 degrees vertically: at depth 5 the view spans y -5..5 and x -5*9/16..5*9/16.
  const CameraView view({0, 0, 0}, engine::Quat(1, 0, 0, 0), 90.0f, 0.1f, 100.0f, kPortrait);
  struct Case {
    Vec3 world;
    Vec2 screen;
  };
  // At depth 10 the view is twice as high as at depth 5, so y 2.5 is a quarter of the way up: 480
  // - 480 / 4 = 360. The x of 2.8125 is 5 * 9/16, the right edge at depth 5.
  const Case cases[] = {{{0, 0, 5}, {270, 480}},       {{0, 5, 5}, {270, 0}},        {{0, -5, 5}, {270, 960}},
                        {{2.8125f, 0, 5}, {540, 480}}, {{-2.8125f, 0, 5}, {0, 480}}, {{0, 2.5f, 10}, {270, 360}}};
  for (const Case& c : cases) {
    const auto screen = view.WorldToScreen(c.world);
    ASSERT_TRUE(screen) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(screen->x, c.screen.x, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(screen->y, c.screen.y, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
  }
  EXPECT_FALSE(view.WorldToScreen({0, 0, -1}));
  EXPECT_FALSE(view.WorldToScreen({0, 0, 0.05f}));  // in front of the camera but before the near plane
}

TEST(RenderProjection, FollowsTheCameraPoseAndViewport) {
  // Turned 90 degrees about y, the camera looks along +x and its right is -z.
  const CameraView turned({1, 2, 3}, engine::QuatFromEuler({0, 90, 0}), 60.0f, 0.1f, 100.0f, {30, 0, 540, 960});
  const auto ahead = turned.WorldToScreen({6, 2, 3});
  ASSERT_TRUE(ahead);
  // The viewport's offset counts: its centre is at 30 + 540 / 2 = 300.
  EXPECT_NEAR(ahead->x, 300.0f, 1e-3f);
  EXPECT_NEAR(ahead->y, 480.0f, 1e-3f);
  const auto toRight = turned.WorldToScreen({6, 2, 2});
  ASSERT_TRUE(toRight);
  EXPECT_GT(toRight->x, 300.0f);
  EXPECT_NEAR(turned.ToView({6, 2.5f, 3}).y, 0.5f, 1e-5f);
  EXPECT_NEAR(turned.ToView({6, 2, 3}).z, 5.0f, 1e-5f);
}

TEST(RenderLetterbox, KeepsNineBySixteenCentredWithBars) {
  struct Case {
    int w, h;
    Rect area;
  };
  // Sizes are rounded to whole pixels: 1080 * 9/16 = 607.5 gives 608, with (1920 - 608) / 2 = 656
  // left of it. For 101 wide, 101 * 16/9 is about 179.6, so 180 high and (960 - 180) / 2 = 390
  // down. An output with no width gives an empty area.
  const Case cases[] = {{540, 960, {0, 0, 540, 960}},      {600, 960, {30, 0, 540, 960}},
                        {540, 1000, {0, 20, 540, 960}},    {1080, 1920, {0, 0, 1080, 1920}},
                        {1920, 1080, {656, 0, 608, 1080}}, {0, 100, {}},
                        {101, 960, {0, 390, 101, 180}}};
  for (const Case& c : cases) EXPECT_EQ(engine::Letterbox::Fit(c.w, c.h), c.area) << c.w << "x" << c.h;
}

}  // namespace
