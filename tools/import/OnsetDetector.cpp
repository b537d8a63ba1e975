#include "tools/import/OnsetDetector.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

struct DeleteVector {
  void operator()(fvec_t* v) const { del_fvec(v); }
};

}  // namespace

struct OnsetDetector::Aubio {
  explicit Aubio(aubio_onset_t* o) : onset(o) {}
  ~Aubio() { del_aubio_onset(onset); }
  Aubio(const Aubio&) = delete;
  Aubio& operator=(const Aubio&) = delete;
  aubio_onset_t* onset;
};

OnsetDetector::OnsetDetector(const OnsetSettings& settings, int sampleRate) : settings_(settings), sampleRate_(sampleRate) {
  aubio_onset_t* onset = new_aubio_onset(settings.method.c_str(), static_cast<uint_t>(settings.bufferSize),
                                         static_cast<uint_t>(settings.hopSize), static_cast<uint_t>(sampleRate));
  if (!onset) return;
  detector_ = std::make_unique<Aubio>(onset);
  aubio_onset_set_threshold(onset, settings.threshold);
  aubio_onset_set_silence(onset, settings.silence);
  // Close onsets are merged afterwards, by strength: aubio's own minimum interval would let a
  // faint flutter just before a strong onset suppress the strong one.
  aubio_onset_set_minioi(onset, 0);
  if (settings.whitening) aubio_onset_set_awhitening(onset, *settings.whitening ? 1 : 0);
  if (settings.compression) aubio_onset_set_compression(onset, *settings.compression);
  // aubio's own delay arithmetic is unsigned and wraps for onsets in the first frames; the
  // correction is applied here instead.
  aubio_onset_set_delay(onset, 0);
}

OnsetDetector::~OnsetDetector() = default;

std::vector<OnsetPoint> OnsetDetector::Detect(const std::vector<float>& mono, std::size_t from, std::size_t keepFrom,
                                              std::size_t end, const std::function<void(double)>& progress) {
  std::vector<OnsetPoint> onsets;
  if (!detector_) return onsets;
  aubio_onset_t* detector = detector_->onset;
  const auto hop = static_cast<uint_t>(settings_.hopSize);
  const double delay = settings_.DelaySeconds(sampleRate_);
  end = std::min(end, mono.size());
  std::unique_ptr<fvec_t, DeleteVector> input(new_fvec(hop));
  std::unique_ptr<fvec_t, DeleteVector> output(new_fvec(1));
  // The descriptor peaks a frame or two before aubio reports; the strength is the highest
  // descriptor value of the last few frames.
  double recent[4] = {0, 0, 0, 0};
  // The detector runs on past `end` by its own delay, so that onsets just before the end are
  // still reported.
  const std::size_t stop = std::min(mono.size(), end + static_cast<std::size_t>(delay * sampleRate_) + hop);
  const std::size_t frames = stop > from ? (stop - from) / hop + 1 : 0;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const std::size_t begin = from + frame * hop;
    for (uint_t i = 0; i < hop; ++i) input->data[i] = begin + i < mono.size() ? mono[begin + i] : 0.0f;
    aubio_onset_do(detector, input.get(), output.get());
    recent[frame % 4] = aubio_onset_get_descriptor(detector);
    if (output->data[0] > 0.0f) {
      const double at = static_cast<double>(from + aubio_onset_get_last(detector)) / sampleRate_ - delay;
      const double t = std::max(at, 0.0);
      const bool kept = t * sampleRate_ >= static_cast<double>(keepFrom) && t * sampleRate_ < static_cast<double>(end);
      if (kept) onsets.push_back({t, *std::max_element(std::begin(recent), std::end(recent))});
    }
    if (progress && frame % 256 == 0) progress(static_cast<double>(frame) / static_cast<double>(frames));
  }
  return onsets;
}

std::vector<OnsetPoint> OnsetDetector::Finish(std::vector<OnsetPoint> onsets, const OnsetSettings& settings) {
  std::erase_if(onsets, [&](const OnsetPoint& o) { return o.strength < settings.descriptorFloor; });
  if (onsets.empty()) return onsets;
  std::sort(onsets.begin(), onsets.end(), [](const OnsetPoint& a, const OnsetPoint& b) { return a.timestamp < b.timestamp; });
  // Strengths are scaled so that a typical strong onset of the song is 1: the descriptor's
  // scale differs from song to song and from method to method. "Typical strong" is the 95th
  // percentile, but at least a quarter of the strongest, for audio where faint onsets are
  // nearly all there is.
  std::vector<double> values;
  values.reserve(onsets.size());
  for (const auto& o : onsets) values.push_back(o.strength);
  const std::size_t at = values.size() * 95 / 100;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  const double strongest = *std::max_element(values.begin(), values.end());
  const double reference = std::max(values[at], 0.25 * strongest);
  std::vector<OnsetPoint> kept;
  for (OnsetPoint o : onsets) {
    o.strength = reference > 0.0 ? std::clamp(o.strength / reference, 0.0, 1.0) : 1.0;
    // The faintest are flutter in a sustained sound rather than anything that starts.
    if (o.strength < settings.strengthFloor) continue;
    // Of two onsets closer than the minimum gap, the stronger stands for both.
    if (!kept.empty() && o.timestamp - kept.back().timestamp < settings.minimumGap) {
      if (o.strength > kept.back().strength) kept.back() = o;
      continue;
    }
    kept.push_back(o);
  }
  return kept;
}

std::vector<OnsetPoint> OnsetDetector::DetectAll(const std::vector<float>& mono, int sampleRate,
                                                 const OnsetSettings& settings) {
  OnsetDetector detector(settings, sampleRate);
  return Finish(detector.Detect(mono, 0, 0, mono.size()), settings);
}

}  // namespace tools
