#include "tools/import/BeatTracker.h"

#include <algorithm>
#include <cmath>

#include "tools/import/MagnitudeAnalyzer.h"
#include "tools/import/MagnitudeFlux.h"

namespace tools {
namespace {

// aubio's tempo detection: the peak picker's threshold and the silence (dB) in which no beat is
// reported, and the seconds of detection function the tracker looks back over.
constexpr float kThreshold = 0.3f;
constexpr float kSilence = -90.0f;
constexpr double kLookBack = 5.8;

// Frames of detection function the tracker looks back over, as aubio counts them.
unsigned LookBackFrames(int sampleRate, int hop) {
  const auto frames = static_cast<unsigned>(kLookBack * sampleRate / hop);
  unsigned n = 4;
  while (n < frames) n *= 2;
  return n;
}

// Intervals within this share of the median count as regular beats.
constexpr double kRegular = 0.08;
// Beats on either side that set a beat's local tempo.
constexpr std::size_t kLocalSpan = 4;

// Mean of the intervals close to their median, or 0.
double RegularInterval(const std::vector<double>& intervals) {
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

// Each beat with the tempo of the regular intervals around it. A lone beat has no interval and
// so no tempo: such audio has no beat track.
std::vector<BeatPoint> WithLocalTempo(const std::vector<double>& times) {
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

}  // namespace

struct BeatTracker::Part {
  explicit Part(const FrameSize& frames)
      : spectrum(frames.window, frames.hop, false, frames.gain),
        flux(static_cast<std::size_t>(frames.window / 2 + 1)),
        picker(new_aubio_peakpicker()) {
    aubio_peakpicker_set_threshold(picker.get(), kThreshold);
  }
  MagnitudeAnalyzer spectrum;
  MagnitudeFlux flux;
  AubioPeakPicker picker;
};

struct BeatTracker::Tracking {
  AubioBeatTracking tracking;
};

BeatTracker::BeatTracker(int sampleRate, std::size_t parts)
    : sampleRate_(sampleRate),
      frames_(FrameSize::At(kWindow, kHop, sampleRate)),
      lookBack_(LookBackFrames(sampleRate, frames_.hop)),
      tracking_(std::make_unique<Tracking>(Tracking{AubioBeatTracking(
          new_aubio_beattracking(lookBack_, static_cast<uint_t>(frames_.hop), static_cast<uint_t>(sampleRate)))})) {
  for (std::size_t i = 0; i < std::max<std::size_t>(parts, 1); ++i) parts_.push_back(std::make_unique<Part>(frames_));
}

BeatTracker::~BeatTracker() = default;

std::size_t BeatTracker::Frames(std::size_t samples) const {
  return samples / static_cast<std::size_t>(frames_.hop) + 1;
}

std::vector<BeatTracker::Detection> BeatTracker::Detect(std::size_t part, const std::vector<float>& mono,
                                                        std::size_t from, std::size_t first, std::size_t end,
                                                        const std::function<void(double)>& progress) {
  Part& p = *parts_.at(part);
  const auto hop = static_cast<uint_t>(frames_.hop);
  const AubioVector input = MakeAubioVector(hop);
  const AubioVector flux = MakeAubioVector(1);
  const AubioVector peak = MakeAubioVector(1);
  std::vector<Detection> detections;
  detections.reserve(end > first ? end - first : 0);
  for (std::size_t frame = from; frame < end; ++frame) {
    const std::size_t begin = frame * hop;
    for (uint_t i = 0; i < hop; ++i) input->data[i] = begin + i < mono.size() ? mono[begin + i] : 0.0f;
    flux->data[0] = p.flux.Next(p.spectrum.Next(input.get())->norm);
    aubio_peakpicker_do(p.picker.get(), flux.get(), peak.get());
    if (frame >= first)
      detections.push_back({aubio_peakpicker_get_thresholded_input(p.picker.get())->data[0],
                            aubio_silence_detection(input.get(), kSilence) == 1});
    if (progress && frame % 256 == 0) progress(static_cast<double>(frame - from) / static_cast<double>(end - from));
  }
  return detections;
}

std::vector<BeatPoint> BeatTracker::Follow(const std::vector<Detection>& frames) {
  const auto hop = static_cast<uint_t>(frames_.hop);
  const unsigned lookBack = lookBack_;
  const unsigned step = lookBack / 4;
  // The thresholded detection function of the last `lookBack` frames, and the beats the tracker
  // predicts in the next `step` frames (element 0: their count plus one; each a frame offset).
  const AubioVector recent = MakeAubioVector(lookBack);
  const AubioVector predicted = MakeAubioVector(step);
  unsigned position = 0;  // of this frame within the step
  std::vector<double> times;
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    if (position == step - 1) {
      aubio_beattracking_do(tracking_->tracking.get(), recent.get(), predicted.get());
      std::copy(recent->data + step, recent->data + lookBack, recent->data);
      std::fill(recent->data + lookBack - step, recent->data + lookBack, 0.0f);
      position = 0;
    } else {
      ++position;
    }
    recent->data[lookBack - step + position] = frames[frame].value;
    // A beat the tracker predicted for this frame, at its fraction of the frame; none in silence.
    smpl_t beat = 0.0f;
    for (uint_t i = 1; i < predicted->data[0]; ++i) {
      if (position != static_cast<unsigned>(std::floor(predicted->data[i]))) continue;
      beat = frames[frame].silent ? 0.0f : predicted->data[i] - std::floor(predicted->data[i]);
    }
    if (beat > 0.0f) {
      const auto sample =
          static_cast<uint_t>(frame * hop) + static_cast<uint_t>(std::floor(beat * static_cast<smpl_t>(hop) + 0.5f));
      // In aubio's own precision, as its tempo detection reports a beat in seconds.
      const double t = static_cast<smpl_t>(sample) / static_cast<smpl_t>(sampleRate_);
      if (times.empty() || t > times.back()) times.push_back(t);
    }
  }
  return WithLocalTempo(times);
}

std::vector<BeatPoint> BeatTracker::Track(const std::vector<float>& mono) {
  return Follow(Detect(0, mono, 0, 0, Frames(mono.size())));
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
