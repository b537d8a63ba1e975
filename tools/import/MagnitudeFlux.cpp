#include "tools/import/MagnitudeFlux.h"

namespace tools {

float MagnitudeFlux::Next(const float* magnitudes) {
  // Adding 0 for a bin that fell leaves the sum as it was, so the sum is the one of the bins
  // that rose, bin after bin.
  float flux = 0.0f;
  float* last = last_.data();
  for (std::size_t k = 0, n = last_.size(); k < n; ++k) {
    const float rise = magnitudes[k] - last[k];
    flux += rise > 0.0f ? rise : 0.0f;
    last[k] = magnitudes[k];
  }
  return flux;
}

}  // namespace tools
