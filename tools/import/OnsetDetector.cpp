#include "tools/import/OnsetDetector.h"

#include <algorithm>
#include <cmath>

#include "tools/import/LogCompression.h"
#include "tools/import/MagnitudeAnalyzer.h"
#include "tools/import/MagnitudeFlux.h"

namespace tools {
struct OnsetDetector::Parts {
  Parts(const OnsetSettings& settings, int sampleRate, const FrameSize& frames, aubio_specdesc_t* made)
      : spectrum(frames.window, frames.hop, DescriptorNeedsPhase(settings.method.c_str()), frames.gain),
        descriptor(made),
        picker(new_aubio_peakpicker()) {
    if (settings.method == "specflux")
      flux = std::make_unique<MagnitudeFlux>(static_cast<std::size_t>(frames.window / 2 + 1));
    aubio_peakpicker_set_threshold(picker.get(), settings.threshold);
    if (settings.whitening) {
      whitening.reset(new_aubio_spectral_whitening(static_cast<uint_t>(frames.window), static_cast<uint_t>(frames.hop),
                                                   static_cast<uint_t>(sampleRate)));
      // aubio's own tuning of whitening for spectral flux.
      if (settings.method == "specflux") {
        aubio_spectral_whitening_set_relax_time(whitening.get(), 100);
        aubio_spectral_whitening_set_floor(whitening.get(), 1.0f);
      }
    }
  }
  MagnitudeAnalyzer spectrum;
  AubioDescriptor descriptor;
  AubioPeakPicker picker;
  AubioWhitening whitening;
  std::unique_ptr<MagnitudeFlux> flux;  // our own for spectral flux, aubio's descriptor for the rest
};

OnsetDetector::OnsetDetector(const OnsetSettings& settings, int sampleRate)
    : settings_(settings), sampleRate_(sampleRate) {
  const FrameSize frames = settings.Frames(sampleRate);
  aubio_specdesc_t* descriptor = new_aubio_specdesc(settings.method.c_str(), static_cast<uint_t>(frames.window));
  if (descriptor) parts_ = std::make_unique<Parts>(settings, sampleRate, frames, descriptor);
}

OnsetDetector::~OnsetDetector() = default;

std::vector<OnsetPoint> OnsetDetector::Detect(const std::vector<float>& mono, std::size_t from, std::size_t keepFrom,
                                              std::size_t end, const std::function<void(double)>& progress) {
  std::vector<OnsetPoint> onsets;
  if (!parts_) return onsets;
  const auto hop = static_cast<uint_t>(parts_->spectrum.Hop());
  const double delay = settings_.DelaySeconds(sampleRate_);
  end = std::min(end, mono.size());
  const AubioVector input = MakeAubioVector(hop);
  const AubioVector descriptor = MakeAubioVector(1);
  const AubioVector peak = MakeAubioVector(1);
  // The descriptor peaks a frame or two before the peak picker reports; the strength is the
  // highest descriptor value of the last few frames.
  double recent[4] = {0, 0, 0, 0};
  // The sample (from `from`) of the last onset reported. Onsets are merged by strength
  // afterwards, so any later peak is a new onset; onsets in silence are none.
  std::size_t last = 0;
  // The detector runs on past `end` by its own delay, so that onsets just before the end are
  // still reported.
  const std::size_t stop = std::min(mono.size(), end + static_cast<std::size_t>(delay * sampleRate_) + hop);
  const std::size_t frames = stop > from ? (stop - from) / hop + 1 : 0;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const std::size_t begin = from + frame * hop;
    for (uint_t i = 0; i < hop; ++i) input->data[i] = begin + i < mono.size() ? mono[begin + i] : 0.0f;
    cvec_t* grain = parts_->spectrum.Next(input.get());
    if (parts_->whitening) aubio_spectral_whitening_do(parts_->whitening.get(), grain);
    if (settings_.compression > 0.0f) LogCompression::Apply(grain->norm, grain->length, settings_.compression);
    if (parts_->flux)
      descriptor->data[0] = parts_->flux->Next(grain->norm);
    else
      aubio_specdesc_do(parts_->descriptor.get(), grain, descriptor.get());
    aubio_peakpicker_do(parts_->picker.get(), descriptor.get(), peak.get());
    recent[frame % 4] = descriptor->data[0];
    const smpl_t found = peak->data[0];
    if (found > 0.0f && aubio_silence_detection(input.get(), settings_.silence) == 0) {
      const std::size_t at = frame * hop + static_cast<std::size_t>(std::lround(found * static_cast<float>(hop)));
      if (at > last) {
        last = at;
        const double t = std::max(static_cast<double>(from + at) / sampleRate_ - delay, 0.0);
        const bool kept =
            t * sampleRate_ >= static_cast<double>(keepFrom) && t * sampleRate_ < static_cast<double>(end);
        if (kept) onsets.push_back({t, *std::max_element(std::begin(recent), std::end(recent))});
      }
    }
    if (progress && frame % 256 == 0) progress(static_cast<double>(frame) / static_cast<double>(frames));
  }
  return onsets;
}

std::vector<OnsetPoint> OnsetDetector::Finish(std::vector<OnsetPoint> onsets, const OnsetSettings& settings) {
  std::erase_if(onsets, [&](const OnsetPoint& o) { return o.strength < settings.descriptorFloor; });
  if (onsets.empty()) return onsets;
  std::sort(onsets.begin(), onsets.end(),
            [](const OnsetPoint& a, const OnsetPoint& b) { return a.timestamp < b.timestamp; });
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
