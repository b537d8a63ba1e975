// Spectral flux, the onset descriptor the importer uses by default and the beat tracker's
// detection function: how much the magnitude of each bin rose since the last frame, summed.
// It decides exactly as aubio's "specflux" descriptor (the same sums, in the same order)
// without a branch per bin, which made aubio's the dearest step of a frame on real music.
#pragma once

#include <cstddef>
#include <vector>

namespace tools {

class MagnitudeFlux {
 public:
  explicit MagnitudeFlux(std::size_t bins) : last_(bins, 0.0f) {}

  // The flux from the last frame's magnitudes to these `bins` magnitudes, which become the last.
  float Next(const float* magnitudes);

 private:
  std::vector<float> last_;
};

}  // namespace tools
