#include "tools/import/SegmentAnalyzer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tools {
namespace {

// The sound of a stretch: its energy in each band and in all, in dB. Energies are averaged
// over the stretch before the logarithm, so that the gaps between notes and the beat's own
// pulse do not count as changes.
constexpr std::size_t kFeatures = 5;
using Energies = std::array<double, kFeatures>;

// Seconds of sound compared on either side of a candidate boundary.
constexpr double kContext = 4.0;
// How much the two sides must differ: the root mean square of their feature changes, in dB.
constexpr double kThreshold = 3.0;

Energies EnergiesOf(const FrequencyFrame& frame) {
  Energies e{};
  for (std::size_t b = 0; b < 4; ++b) {
    e[b] = frame.bands[b];
    e[4] += frame.bands[b];
  }
  return e;
}

}  // namespace

std::vector<ValueStretch> SegmentAnalyzer::Track(const std::vector<FrequencyFrame>& frames, int sampleRate,
                                                 double songLength) {
  std::vector<ValueStretch> segments;
  if (frames.empty() || songLength <= 0.0) return segments;
  const double frameLength = FrequencyFrames::FrameLength(sampleRate);
  const std::size_t n = frames.size();

  std::vector<Energies> prefix(n + 1, Energies{});
  for (std::size_t i = 0; i < n; ++i) {
    const Energies e = EnergiesOf(frames[i]);
    for (std::size_t k = 0; k < kFeatures; ++k) prefix[i + 1][k] = prefix[i][k] + e[k];
  }
  // A floor far below anything audible keeps the logarithm of silence finite.
  double loudest = 0.0;
  for (std::size_t k = 0; k < kFeatures; ++k) loudest = std::max(loudest, prefix[n][k] / static_cast<double>(n));
  const double floor = loudest * 1e-6 + 1e-30;
  auto level = [&](std::size_t k, std::size_t from, std::size_t to) {
    return 10.0 * std::log10((prefix[to][k] - prefix[from][k]) / static_cast<double>(to - from) + floor);
  };

  // Novelty at a frame: how different the sound after it is from the sound before it.
  const auto context = std::max<std::size_t>(1, static_cast<std::size_t>(kContext / frameLength));
  const std::size_t half = context / 2;
  std::vector<double> novelty(n, 0.0);
  for (std::size_t b = half; b + half <= n; ++b) {
    const std::size_t from = b >= context ? b - context : 0;
    const std::size_t to = std::min(n, b + context);
    double sum = 0.0;
    for (std::size_t k = 0; k < kFeatures; ++k) {
      const double change = level(k, b, to) - level(k, from, b);
      sum += change * change;
    }
    novelty[b] = std::sqrt(sum / kFeatures);
  }

  // Boundaries: the highest novelty peaks, no two closer than the shortest segment.
  const auto shortest = static_cast<std::size_t>(kShortest / frameLength);
  std::vector<std::size_t> candidates;
  for (std::size_t b = 1; b + 1 < n; ++b)
    if (novelty[b] >= kThreshold && novelty[b] >= novelty[b - 1] && novelty[b] > novelty[b + 1])
      candidates.push_back(b);
  std::sort(candidates.begin(), candidates.end(),
            [&](std::size_t a, std::size_t b) { return novelty[a] > novelty[b]; });
  std::vector<std::size_t> chosen;
  for (std::size_t c : candidates) {
    if (c < shortest || c + shortest > n) continue;
    const bool clear = std::none_of(chosen.begin(), chosen.end(),
                                    [&](std::size_t other) { return (c > other ? c - other : other - c) < shortest; });
    if (clear) chosen.push_back(c);
  }
  std::sort(chosen.begin(), chosen.end());

  // Each segment's value is its loudness relative to the loudest segment.
  std::vector<std::size_t> edges{0};
  edges.insert(edges.end(), chosen.begin(), chosen.end());
  edges.push_back(n);
  double loudestSegment = 0.0;
  for (std::size_t s = 0; s + 1 < edges.size(); ++s) {
    double sum = 0.0;
    for (std::size_t i = edges[s]; i < edges[s + 1]; ++i) sum += frames[i].rms * frames[i].rms;
    const double rms = std::sqrt(sum / static_cast<double>(edges[s + 1] - edges[s]));
    loudestSegment = std::max(loudestSegment, rms);
    const double start = s == 0 ? 0.0 : frames[edges[s]].time - frameLength / 2.0;
    const double end = s + 2 == edges.size() ? songLength : frames[edges[s + 1]].time - frameLength / 2.0;
    segments.push_back({start, end - start, rms});
  }
  for (auto& segment : segments) segment.value = loudestSegment > 0.0 ? segment.value / loudestSegment : 0.0;
  return segments;
}

}  // namespace tools
