// The magnitude spectrum of a block of samples: a 4-term Blackman-Harris window over 1024
// samples and a real FFT, giving 512 bins from 0 Hz up to just below half the sample rate
// (bin k covers k * rate / 1024 Hz). Magnitudes are scaled so a full-bin sine of amplitude A
// peaks at about A. One analyser is used by one thread at a time; analysers on different threads
// may be made and destroyed at once (see FftPlanning).
#pragma once

#include <array>
#include <memory>
#include <span>

namespace engine {

class FrequencyAnalyzer {
 public:
  static constexpr int kWindowSize = 1024;
  static constexpr int kBins = kWindowSize / 2;

  FrequencyAnalyzer();
  ~FrequencyAnalyzer();
  FrequencyAnalyzer(const FrequencyAnalyzer&) = delete;
  FrequencyAnalyzer& operator=(const FrequencyAnalyzer&) = delete;

  // `samples`: kWindowSize samples, oldest first; `magnitudes`: room for kBins.
  void Compute(std::span<const float> samples, std::span<float> magnitudes);

 private:
  struct Fft;
  std::unique_ptr<Fft> fft_;
  std::array<float, kWindowSize> window_{};
  float scale_ = 1.0f;
};

}  // namespace engine
