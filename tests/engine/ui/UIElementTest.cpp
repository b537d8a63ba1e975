/*
 * Checks that the fill amount of an image stays within zero to one, and that nested RectTransforms
 * under a Canvas resolve to the expected canvas rectangles.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace {

using engine::RectTransform;
using engine::Vec2;

TEST(UIImage, FillAmountIsClampedToZeroToOne) {
  struct Case {
    float set, expected;
  };
  // NaN needs its own case because comparisons with it are false, so a plain clamp could let it
  // through; here it must become 0.
  const Case cases[] = {{0.3f, 0.3f},
                        {-0.5f, 0.0f},
                        {1.7f, 1.0f},
                        {1.0f, 1.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  engine::UIImage image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
  }
}

TEST(UILayout, RectsFollowAnchorPivotAndTheParentRect) {
  engine::Engine engine;
  engine.RegisterScene("hud", [](engine::Scene& s) {
    engine::GameObject& root = s.CreateObject("hud");
    root.AddComponent<engine::Canvas>(5);
    // A bar along the top edge, 20 px down, centred.
    engine::GameObject& bar = s.CreateObject("bar", &root.transform());
    bar.AddComponent<RectTransform>(Vec2(0.5f, 0.0f), Vec2(0, 20), Vec2(400, 40), Vec2(0.5f, 0.0f));
    // A marker in the bar's bottom-right corner, its top-left there.
    engine::GameObject& marker = s.CreateObject("marker", &bar.transform());
    marker.AddComponent<RectTransform>(Vec2(1, 1), Vec2(-10, 0), Vec2(10, 10), Vec2(0, 0));
  });
  engine.LoadSceneNow("hud");
  const auto* bar = engine.scene()->FindObject("bar")->GetComponent<RectTransform>();
  const auto* marker = engine.scene()->FindObject("marker")->GetComponent<RectTransform>();
  // The left edge is half the 540 px canvas width minus half the bar's own width: 270 - 200 = 70.
  // With a pivot y of 0 the top stays at 20.
  EXPECT_EQ(bar->canvasRect(), (engine::Rect{70, 20, 400, 40}));
  // The bar's bottom-right corner is (70 + 400, 20 + 40) = (470, 60), and the offset of -10 moves
  // the marker left to 460.
  EXPECT_EQ(marker->canvasRect(), (engine::Rect{460, 60, 10, 10}));
  EXPECT_TRUE(marker->canvasRect().Contains({465, 65}));
  // The right edge, 460 + 10 = 470, is already outside.
  EXPECT_FALSE(marker->canvasRect().Contains({470, 65}));
}

}  // namespace
