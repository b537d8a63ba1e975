/*
 * Slides a tapered window over the samples, transforms each position and boils the spectrum down
 * to one record per frame. The constructor fixes the frame size and the transform; Analyze then
 * builds its window, frequency and band tables once per call and reuses them for each frame. Each
 * pass fills the transform's input, runs it and reads its output. Those buffers belong to the
 * object, so parts analysed at the same time need an object each.
 */
#include "tools/import/FrequencyFrames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace tools {
namespace {

// Pitched energy between these: below, the kick drum's thump; above, cymbal hiss.
constexpr double kLowestPitch = 80.0;
constexpr double kHighestPitch = 5000.0;

// Counts semitones from A at 440 Hz, so `hz` must be positive. C++ keeps the sign in %, hence the
// second wrap: 261.6 Hz is -9 semitones, which becomes class 3.
int PitchClass(double hz) {
  const int semitones = static_cast<int>(std::lround(12.0 * std::log2(hz / 440.0)));
  return ((semitones % 12) + 12) % 12;
}

}  // namespace

FrequencyFrames::FrequencyFrames(int sampleRate)
    : sampleRate_(sampleRate), size_(Size(sampleRate)), fft_(size_.window) {}

FrequencyFrames::~FrequencyFrames() = default;

std::vector<FrequencyFrame> FrequencyFrames::Analyze(const std::vector<float>& mono, std::size_t first, std::size_t end,
                                                     const std::function<void(double)>& progress) {
  const int sampleRate = sampleRate_;
  const int windowSize = size_.window, hop = size_.hop, bins = windowSize / 2 + 1;
  float* in = fft_.In();
  const std::complex<float>* out = fft_.Bins();

  std::vector<float> window(windowSize);
  for (int i = 0; i < windowSize; ++i)
    window[static_cast<std::size_t>(i)] =
        static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (windowSize - 1)));
  std::vector<double> magnitude(bins), power(bins);
  const double binHz = static_cast<double>(sampleRate) / windowSize;
  // Each bin's frequency, and the first bin of each band (the bands' edges, in Hz, are those
  // of FrequencyFrame::bands).
  std::vector<double> hz(bins);
  for (int k = 0; k < bins; ++k) hz[static_cast<std::size_t>(k)] = k * binHz;
  // The bins whose peaks can lie between the lowest and highest pitch: a peak's interpolated
  // frequency is within half a bin of its own; two bins spare.
  const int pitchFrom = std::max(1, static_cast<int>(kLowestPitch / binHz) - 2);
  // Stopping at bins - 2 keeps the right neighbour, k + 1, inside the spectrum. At 44.1 kHz a bin
  // is about 5.38 Hz, giving bins 12 to 931.
  const int pitchTo = std::min(bins - 2, static_cast<int>(kHighestPitch / binHz) + 3);
  // Band b covers bins bandStart[b] up to but excluding bandStart[b + 1], so each bin counts once.
  // An edge above the spectrum lands on `bins` and leaves the bands beyond it empty.
  std::array<std::size_t, 5> bandStart{0, 0, 0, 0, static_cast<std::size_t>(bins)};
  for (std::size_t band = 1; band < 4; ++band) {
    const double edge = band == 1 ? 250.0 : band == 2 ? 2000.0 : 6000.0;
    bandStart[band] = static_cast<std::size_t>(std::lower_bound(hz.begin(), hz.end(), edge) - hz.begin());
  }

  std::vector<FrequencyFrame> frames;
  const auto total = static_cast<std::int64_t>(mono.size());
  // The same frame count as Count: 10000 samples with a hop of 4096 have three frames, centred on
  // 0, 4096 and 8192.
  const auto last = std::min(static_cast<std::int64_t>(end), total / hop + 1);
  const auto from = static_cast<std::int64_t>(first);
  // A `first` past the end gives no frames; without the clamp a negative count would become a huge
  // reserve.
  const std::int64_t count = std::max<std::int64_t>(0, last - from);
  frames.reserve(static_cast<std::size_t>(count));
  for (std::int64_t f = from; f < last; ++f) {
    const std::int64_t centre = f * hop;
    const std::int64_t start = centre - windowSize / 2;
    // Windows reaching past either end of the song are padded with zeros; frame 0 always starts
    // half a window before it, so positions are signed.
    if (start >= 0 && start + windowSize <= total) {
      const float* samples = mono.data() + start;
      for (int i = 0; i < windowSize; ++i) in[i] = samples[i] * window[static_cast<std::size_t>(i)];
    } else {
      for (int i = 0; i < windowSize; ++i) {
        const std::int64_t at = start + i;
        in[i] = at >= 0 && at < total ? mono[static_cast<std::size_t>(at)] * window[static_cast<std::size_t>(i)] : 0.0f;
      }
    }
    fft_.Run();

    FrequencyFrame frame;
    frame.time = static_cast<double>(centre) / sampleRate;
    double sumSquares = 0.0;
    std::int64_t n = 0;
    for (std::int64_t at = std::max<std::int64_t>(0, centre - hop / 2); at < std::min(total, centre + hop / 2);
         ++at, ++n)
      sumSquares += static_cast<double>(mono[static_cast<std::size_t>(at)]) * mono[static_cast<std::size_t>(at)];
    // n stays 0 for empty audio.
    frame.rms = n > 0 ? std::sqrt(sumSquares / static_cast<double>(n)) : 0.0;

    for (int k = 0; k < bins; ++k) {
      const double re = out[k].real(), im = out[k].imag();
      power[static_cast<std::size_t>(k)] = re * re + im * im;
    }
    for (int k = pitchFrom - 1; k <= pitchTo + 1; ++k)
      magnitude[static_cast<std::size_t>(k)] = std::sqrt(power[static_cast<std::size_t>(k)]);
    double weighted = 0.0, energy = 0.0;
    for (std::size_t band = 0; band < 4; ++band) {
      double sum = 0.0;
      for (std::size_t k = bandStart[band]; k < bandStart[band + 1]; ++k) {
        sum += power[k];
        weighted += hz[k] * power[k];
        energy += power[k];
      }
      frame.bands[band] = sum;
    }
    frame.centroid = energy > 0.0 ? weighted / energy : 0.0;
    // Only spectral peaks count toward the chroma, each at its interpolated frequency, so that
    // a low note's energy is not smeared into its neighbours' classes.
    for (int k = pitchFrom; k <= pitchTo; ++k) {
      const double m = magnitude[static_cast<std::size_t>(k)];
      const double left = magnitude[static_cast<std::size_t>(k - 1)],
                   right = magnitude[static_cast<std::size_t>(k + 1)];
      // The uneven comparisons count a peak shared by two equal bins once, at the lower one.
      if (m <= left || m < right) continue;
      const double denominator = left - 2.0 * m + right;
      // Vertex of the parabola through the three magnitudes: 2, 4, 3 gives 0.5 * -1 / -3, a sixth
      // of a bin upward.
      const double offset = denominator != 0.0 ? 0.5 * (left - right) / denominator : 0.0;
      const double peakHz = (k + offset) * binHz;
      if (peakHz < kLowestPitch || peakHz > kHighestPitch) continue;
      frame.chroma[static_cast<std::size_t>(PitchClass(peakHz))] += m;
    }
    frames.push_back(frame);
    // Reports stop short of 1, as the last frame's share is (count - 1) / count.
    if (progress && f % 32 == 0) progress(static_cast<double>(f - from) / static_cast<double>(count));
  }
  return frames;
}

}  // namespace tools
