#include "engine/base/Random.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {
namespace {

// A float carries 24 significant bits, so the unit value is built from the top 24 bits of a
// draw divided by 2^24 - 1: 0 and 1 are both exact outcomes and every step is one exact
// IEEE division, which rounds the same way everywhere.
constexpr int kUnitBits = 24;
constexpr uint64_t kUnitMax = (uint64_t{1} << kUnitBits) - 1;

}  // namespace

Random::Random(uint64_t seed) : engine_(seed), seed_(seed) {}

void Random::Seed(uint64_t seed) {
  engine_.seed(seed);
  seed_ = seed;
}

float Random::Value() {
  const uint64_t bits = engine_() >> (64 - kUnitBits);
  return static_cast<float>(static_cast<double>(bits) / static_cast<double>(kUnitMax));
}

float Random::Range(float min, float max) {
  if (min > max) std::swap(min, max);
  const double t = static_cast<double>(Value());
  // Blending the two ends (instead of min + t * (max - min)) lands exactly on min at t = 0 and
  // on max at t = 1, and cannot overflow for ranges wider than the float range. Both products
  // are exact in double (24 x 24 bits), so only the sum and the final narrowing round.
  const double blended = static_cast<double>(min) * (1.0 - t) + static_cast<double>(max) * t;
  return std::clamp(static_cast<float>(blended), min, max);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Draws at or above the last whole multiple of span would favour the low values; drawing
  // again keeps every value equally likely (at most one redraw in 2^32 for any int span).
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

}  // namespace engine
