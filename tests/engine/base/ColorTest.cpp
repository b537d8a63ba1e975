// A colour's bytes: each channel clamped to 0..1, scaled to 255 and rounded half up, a number
// that is not a number giving 0.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/Color.h"

namespace {

using engine::Color;

TEST(Color, ChannelsRoundToTheNearestByteHalfUpAndClampOutside) {
  const float below = std::nextafter(0.5f, 0.0f);
  const std::vector<std::pair<float, int>> cases{
      {0.0f, 0},
      {0.5f / 255.0f, 1},  // exactly half a step (to float precision): up
      {below / 255.0f, 0},
      {1.0f, 255},
      {(254.0f + 0.5f) / 255.0f, 255},
      {0.9978f, 254},  // 254.439
      {0.5f, 128},  // 127.5
      {0.49999f, 127},  // 127.497
      {100.0f / 255.0f, 100},
      {-0.3f, 0},
      {7.0f, 255},
      {std::numeric_limits<float>::infinity(), 255},
      {-std::numeric_limits<float>::infinity(), 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& [channel, byte] : cases) {
    EXPECT_EQ(Color::ToByte(channel), byte) << channel;
    EXPECT_EQ(std::lround(std::fmin(std::fmax(channel, 0.0f), 1.0f) * 255.0f), std::isnan(channel) ? 0 : byte)
        << "the case itself, against the library's rounding: " << channel;
  }
  EXPECT_EQ((Color{0.2f, 0.4f, 0.6f, 0.8f}.ToBytes()), (std::array<std::uint8_t, 4>{51, 102, 153, 204}));
}

}  // namespace
