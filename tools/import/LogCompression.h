// Log compression of a magnitude spectrum, log(1 + lambda × magnitude) per bin, as aubio's
// onset detection compresses its frames: loud partials weigh less against soft ones. This file
// is compiled so that the loop runs four or eight bins at a time through the C library's
// vector logarithm (within a few units in the last place of the one-at-a-time logarithm).
#pragma once

#include <cstddef>

namespace tools {

class LogCompression {
 public:
  static void Apply(float* magnitudes, std::size_t count, float lambda);
};

}  // namespace tools
