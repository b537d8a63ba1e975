// The game's single source of random numbers. Everything random in a run draws from one
// seeded instance, so a seed plus the recorded input replays the run exactly. The mapping from
// raw 64-bit draws to floats and ints is our own fixed arithmetic, so a seed gives the same
// numbers with every compiler and standard library. Not thread-safe: one owner draws from it.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1);

  // Restarts the sequence: after Seed(s) the draws are those of a fresh Random(s).
  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }

  // A float in the closed range [min, max]; both ends can come up. min > max is swapped.
  float Range(float min, float max);
  // An int in the half-open range [min, max); returns min when max <= min.
  int Range(int min, int max);
  // A float in the closed range [0, 1].
  float Value();

 private:
  std::mt19937_64 engine_;
  uint64_t seed_;
};

}  // namespace engine
