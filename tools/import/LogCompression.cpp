/*
 * Rewrites the magnitudes in place as log(lambda × magnitude + 1); the added 1 maps an empty bin
 * to 0, not minus infinity.
 */
#include "tools/import/LogCompression.h"

#include <cmath>

namespace tools {

__attribute__((target_clones("avx2", "default"))) void LogCompression::Apply(float* magnitudes, std::size_t count,
                                                                             float lambda) {
  for (std::size_t k = 0; k < count; ++k) magnitudes[k] = std::log(lambda * magnitudes[k] + 1.0f);
}

}  // namespace tools
