#include "tools/import/LogCompression.h"

#include <cmath>

namespace tools {

// clang (the fuzz build) emits no callable symbol for a member with clones: one plain loop there.
#if defined(__clang__)
#define RB_LOG_CLONES
#else
#define RB_LOG_CLONES __attribute__((target_clones("avx2", "default")))
#endif

RB_LOG_CLONES void LogCompression::Apply(float* magnitudes, std::size_t count, float lambda) {
  for (std::size_t k = 0; k < count; ++k) magnitudes[k] = std::log(lambda * magnitudes[k] + 1.0f);
}

}  // namespace tools
