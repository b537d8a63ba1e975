/*
 * Samples the easing curves at both ends, a quarter and half, checks that progress outside 0..1 is
 * clamped, and that the elastic curve overshoots.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::Evaluate;

TEST(TweenEaseTest, EveryCurveRunsExactlyFromZeroToOneThroughItsKnownMiddle) {
  struct Case {
    Ease ease;
    float quarter, half;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f},     {Ease::InQuad, 0.0625f, 0.25f},      {Ease::OutQuad, 0.4375f, 0.75f},
      {Ease::Default, 0.4375f, 0.75f},  // the default is OutQuad
      {Ease::InOutQuad, 0.125f, 0.5f}, {Ease::InOutSine, 0.1464466f, 0.5f}, {Ease::InOutElastic, 0.01197f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // Both ends are compared without a tolerance: a curve may add no error to a value at its start
    // or end.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-4f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f) << "progress is clamped";
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
  }
}

TEST(TweenEaseTest, ElasticSpringsPastBothEnds) {
  // These begin at the plain 0..1 range, so a curve that stays inside it leaves both as they are
  // and fails below.
  float lowest = 0.0f, highest = 1.0f;
  for (int i = 0; i <= 1000; ++i) {
    const float v = Evaluate(Ease::InOutElastic, static_cast<float>(i) / 1000.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, -0.05f);
  EXPECT_GT(highest, 1.05f);
}

}  // namespace
