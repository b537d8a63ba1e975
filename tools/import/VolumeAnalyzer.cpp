/*
 * Cuts the samples into consecutive windows and gives each the root of its mean square. The last
 * window may be shorter, and its length and mean use just the samples it has.
 */
#include "tools/import/VolumeAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace tools {

std::vector<ValueStretch> VolumeAnalyzer::Track(const std::vector<float>& mono, int sampleRate) {
  const auto window = static_cast<std::size_t>(std::lround(kWindow * sampleRate));
  std::vector<ValueStretch> volumes;
  // A zero window, as lround(0.4) gives at 4 Hz, would keep the loop below from advancing.
  if (window == 0) return volumes;
  volumes.reserve(mono.size() / window + 1);
  for (std::size_t begin = 0; begin < mono.size(); begin += window) {
    const std::size_t end = std::min(mono.size(), begin + window);
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(mono[i]) * mono[i];
    volumes.push_back({static_cast<double>(begin) / sampleRate, static_cast<double>(end - begin) / sampleRate,
                       std::sqrt(sum / static_cast<double>(end - begin))});
  }
  return volumes;
}

}  // namespace tools
