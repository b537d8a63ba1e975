#include <gtest/gtest.h>

#include <cmath>

#include "progress/StarRule.h"

namespace {

struct StarCase {
  float progress;
  int stars;
};

TEST(StarRuleTest, StrictThresholdsInSinglePrecision) {
  const StarCase cases[] = {
      {0.0f, 0},
      {0.3f, 0},
      {std::nextafter(0.3f, 1.0f), 1},
      {0.30001f, 1},
      {0.6f, 1},
      {0.6001f, 2},
      {0.9f, 2},
      {std::nextafter(0.9f, 1.0f), 3},
      {0.9001f, 3},
      {1.0f, 3},
      {-0.5f, 0},
      {0.5f, 1},
      {0.75f, 2},
  };
  for (const StarCase& c : cases)
    EXPECT_EQ(StarRule::StarsForProgress(c.progress), c.stars) << "progress " << c.progress;
}

// The rule can be applied where the result is needed at compile time, e.g. in a table.
static_assert(StarRule::StarsForProgress(0.95f) == 3);

}  // namespace
