#include "tools/import/LogCompression.h"

#include <cmath>

namespace tools {

void LogCompression::Apply(float* magnitudes, std::size_t count, float lambda) {
  for (std::size_t k = 0; k < count; ++k) magnitudes[k] = std::log(lambda * magnitudes[k] + 1.0f);
}

}  // namespace tools
