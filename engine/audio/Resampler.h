// Converts whole clips of audio from one sample rate to another with a high-quality resampler
// (libsoxr), once, before they are played, so that the mixer only ever mixes samples at the
// output rate. Sample 0 of the result is the same moment as sample 0 of the source.
#pragma once

#include <span>
#include <vector>

namespace engine {

class Resampler {
 public:
  Resampler() = delete;

  // `interleaved` holds whole frames of `channels` samples at `fromRate`; the result holds
  // llround(frames * toRate / fromRate) frames at `toRate`.
  static std::vector<float> Convert(std::span<const float> interleaved, int channels, int fromRate, int toRate);
};

}  // namespace engine
