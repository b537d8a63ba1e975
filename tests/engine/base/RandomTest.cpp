#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A mixed run of draws, as a game frame would make them.
std::vector<double> Draws(engine::Random& r, int count) {
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(r.Value());
    out.push_back(r.Range(-2.5f, 9.0f));
    out.push_back(r.Range(0, 1000));
  }
  return out;
}

TEST(Random, SameSeedReplaysTheSameSequence) {
  engine::Random a(12345), b(12345), other(12346);
  const auto first = Draws(a, 200);
  EXPECT_EQ(first, Draws(b, 200));
  EXPECT_NE(first, Draws(other, 200));

  // Reseeding restarts the sequence and is remembered.
  a.Seed(12345);
  EXPECT_EQ(a.SeedValue(), 12345u);
  EXPECT_EQ(first, Draws(a, 200));
  EXPECT_EQ(engine::Random().SeedValue(), 1u);
}

TEST(Random, ReplayIsPinnedToFixedArithmetic) {
  // Recorded runs must replay on every build, so the mapping of raw draws is pinned here. If
  // this fails, old recordings no longer replay the same.
  engine::Random r(2024);
  const std::vector<int> ints = {r.Range(0, 100), r.Range(0, 100), r.Range(-50, 50), r.Range(0, 7)};
  const float f = r.Range(-1.0f, 1.0f);
  engine::Random again(2024);
  std::mt19937_64 raw(2024);
  // The int mapping is a plain modulo of the raw 64-bit draw (no redraw happens for such spans).
  EXPECT_EQ(ints[0], static_cast<int>(raw() % 100));
  EXPECT_EQ(ints[1], static_cast<int>(raw() % 100));
  EXPECT_EQ(ints[2], static_cast<int>(raw() % 100) - 50);
  EXPECT_EQ(ints[3], static_cast<int>(raw() % 7));
  const double t = static_cast<float>(static_cast<double>(raw() >> 40) / 16777215.0);
  EXPECT_EQ(f, static_cast<float>(-1.0 * (1.0 - t) + 1.0 * t));
}

// Many draws, every one inside [lo, hi].
template <typename Draw, typename T>
void ExpectDrawsWithin(Draw draw, T lo, T hi, const std::string& label) {
  for (int i = 0; i < 2000; ++i) {
    const T v = draw();
    ASSERT_GE(v, lo) << label;
    ASSERT_LE(v, hi) << label;
  }
}

TEST(Random, FloatRangesStayInsideTheirEnds) {
  struct Case {
    float min, max, lo, hi;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f, 1.0f},
      {-3.3f, 7.1f, -3.3f, 7.1f},
      {7.1f, -3.3f, -3.3f, 7.1f},          // swapped
      {4.25f, 4.25f, 4.25f, 4.25f},        // empty range
      {1.0f, std::nextafter(1.0f, 2.0f), 1.0f, std::nextafter(1.0f, 2.0f)},  // one step wide
      {-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX},  // wider than a float can subtract
      {-1e-30f, 1e-30f, -1e-30f, 1e-30f},
  };
  engine::Random r(7);
  for (const auto& c : cases)
    ExpectDrawsWithin([&] { return r.Range(c.min, c.max); }, c.lo, c.hi,
                      std::to_string(c.min) + ".." + std::to_string(c.max));
  ExpectDrawsWithin([&] { return r.Value(); }, 0.0f, 1.0f, "Value");
}

TEST(Random, FloatRangeReachesBothEndsExactly) {
  // These seeds were found by search: the draw after `skip` is the largest (or smallest) raw
  // value, which must land exactly on the end even where min + t * (max - min) would not.
  struct Case {
    uint64_t seed;
    int skip;
    bool top;
  };
  for (const Case c : {Case{239146, 28, true}, Case{280152, 32, false}}) {
    for (const auto& [min, max] : {std::pair{-3.3f, 7.1f}, std::pair{-0.3f, 0.9f}}) {
      engine::Random r(c.seed);
      for (int i = 0; i < c.skip; ++i) r.Value();
      EXPECT_EQ(r.Range(min, max), c.top ? max : min) << "seed " << c.seed;
      r.Seed(c.seed);
      for (int i = 0; i < c.skip; ++i) r.Value();
      EXPECT_EQ(r.Value(), c.top ? 1.0f : 0.0f);
    }
  }
}

TEST(Random, IntRangesAreHalfOpen) {
  struct Case {
    int min, max, lo, hi;  // expected results lie in [lo, hi]
  };
  const Case cases[] = {
      {0, 10, 0, 9},
      {-5, 5, -5, 4},
      {0, 1, 0, 0},
      {3, 3, 3, 3},                      // empty: min
      {5, 2, 5, 5},                      // reversed: min
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},  // span does not fit an int
      {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
  };
  engine::Random r(99);
  for (const auto& c : cases)
    ExpectDrawsWithin([&] { return r.Range(c.min, c.max); }, c.lo, c.hi,
                      std::to_string(c.min) + ".." + std::to_string(c.max));
}

TEST(Random, SmallIntRangeProducesEveryValueIncludingBothEnds) {
  engine::Random r(5);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) seen.insert(r.Range(-1, 3));
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
}

}  // namespace
