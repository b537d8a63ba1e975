#include "tools/import/BeatTracker.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tools {
namespace {

struct DeleteTempo {
  void operator()(aubio_tempo_t* t) const { del_aubio_tempo(t); }
};
struct DeleteVector {
  void operator()(fvec_t* v) const { del_fvec(v); }
};

// Intervals within this share of the median count as regular beats.
constexpr double kRegular = 0.08;
// Beats on either side that set a beat's local tempo.
constexpr std::size_t kLocalSpan = 4;

// Mean of the intervals close to their median, or 0.
double RegularInterval(std::vector<double> intervals) {
  if (intervals.empty()) return 0.0;
  std::vector<double> sorted = intervals;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  double sum = 0.0;
  int count = 0;
  for (double d : intervals) {
    if (std::fabs(d - median) <= kRegular * median) {
      sum += d;
      ++count;
    }
  }
  return count > 0 ? sum / count : median;
}

}  // namespace

std::vector<BeatPoint> BeatTracker::Track(const std::vector<float>& mono, int sampleRate,
                                          const std::function<void(double)>& progress) {
  const auto hop = static_cast<uint_t>(kHopSize);
  std::unique_ptr<aubio_tempo_t, DeleteTempo> tracker(
      new_aubio_tempo("default", static_cast<uint_t>(kBufferSize), hop, static_cast<uint_t>(sampleRate)));
  if (!tracker) return {};
  std::unique_ptr<fvec_t, DeleteVector> input(new_fvec(hop));
  std::unique_ptr<fvec_t, DeleteVector> output(new_fvec(2));
  std::vector<double> times;
  const std::size_t frames = mono.size() / hop + 1;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const std::size_t begin = frame * hop;
    for (uint_t i = 0; i < hop; ++i) input->data[i] = begin + i < mono.size() ? mono[begin + i] : 0.0f;
    aubio_tempo_do(tracker.get(), input.get(), output.get());
    if (output->data[0] > 0.0f) {
      const double t = aubio_tempo_get_last_s(tracker.get());
      if (t >= 0.0 && (times.empty() || t > times.back())) times.push_back(t);
    }
    if (progress && frame % 256 == 0) progress(static_cast<double>(frame) / static_cast<double>(frames));
  }

  // A lone beat has no interval and so no tempo: such audio has no beat track.
  std::vector<BeatPoint> beats;
  if (times.size() < 2) return beats;
  beats.reserve(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    const std::size_t from = i >= kLocalSpan ? i - kLocalSpan : 0;
    const std::size_t to = std::min(times.size() - 1, i + kLocalSpan);
    std::vector<double> intervals;
    for (std::size_t k = from; k < to; ++k) intervals.push_back(times[k + 1] - times[k]);
    const double interval = RegularInterval(intervals);
    beats.push_back({times[i], interval > 0.0 ? 60.0 / interval : 0.0});
  }
  return beats;
}

double BeatTracker::Tempo(const std::vector<BeatPoint>& beats) {
  std::vector<double> intervals;
  for (std::size_t i = 1; i < beats.size(); ++i) intervals.push_back(beats[i].timestamp - beats[i - 1].timestamp);
  if (intervals.empty()) return 0.0;
  std::vector<double> sorted = intervals;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  // The longest run of regular beats gives the tempo: its length over its beat count averages
  // away the tracker's placing of each beat on its hop grid.
  std::size_t bestFrom = 0, bestCount = 0;
  for (std::size_t from = 0; from < intervals.size();) {
    std::size_t to = from;
    while (to < intervals.size() && std::fabs(intervals[to] - median) <= kRegular * median) ++to;
    if (to - from > bestCount) {
      bestFrom = from;
      bestCount = to - from;
    }
    from = to + 1;
  }
  const double interval = bestCount > 0 ? (beats[bestFrom + bestCount].timestamp - beats[bestFrom].timestamp) /
                                              static_cast<double>(bestCount)
                                        : median;
  return 60.0 / interval;
}

}  // namespace tools
