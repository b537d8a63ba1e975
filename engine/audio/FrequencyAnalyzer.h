// The magnitude spectrum of a block of samples: a 4-term Blackman-Harris window over 1024
// samples and a real FFT, giving 512 bins from 0 Hz up to just below half the sample rate
// (bin k covers k * rate / 1024 Hz). Magnitudes are scaled so a full-bin sine of amplitude A
// peaks at about A. Game thread only: FFTW plans are made in the constructor, under a lock
// shared by every FrequencyAnalyzer, because FFTW's planner is not thread-safe.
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
