#include "tools/import/ChromaAnalyzer.h"

#include <algorithm>
#include <array>

namespace tools {
namespace {

// Frames on either side whose chroma is summed with a frame's own before the dominant class
// is chosen, so that one drum hit does not break a stretch.
constexpr std::size_t kSmoothing = 2;

}  // namespace

std::vector<ChromaStretch> ChromaAnalyzer::Track(const std::vector<FrequencyFrame>& frames, int sampleRate,
                                                 double silenceRms) {
  const double frameLength = FrequencyFrames::FrameLength(sampleRate);
  std::vector<ChromaStretch> stretches;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].rms < silenceRms) continue;
    std::array<double, 12> sum{};
    const std::size_t from = i >= kSmoothing ? i - kSmoothing : 0;
    const std::size_t to = std::min(frames.size() - 1, i + kSmoothing);
    for (std::size_t k = from; k <= to; ++k)
      for (std::size_t c = 0; c < 12; ++c) sum[c] += frames[k].chroma[c];
    const auto strongest = std::max_element(sum.begin(), sum.end());
    if (*strongest <= 0.0) continue;
    const int note = static_cast<int>(strongest - sum.begin());
    const double start = std::max(0.0, frames[i].time - frameLength / 2.0);
    const double end = frames[i].time + frameLength / 2.0;
    // A frame continues the last stretch when it has the same class and follows it directly.
    if (!stretches.empty() && stretches.back().note == note &&
        stretches.back().timestamp + stretches.back().length >= start - 1e-9) {
      stretches.back().length = end - stretches.back().timestamp;
    } else {
      stretches.push_back({start, end - start, note});
    }
  }
  return stretches;
}

}  // namespace tools
