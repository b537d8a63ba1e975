/*
 * Windows a block of samples, transforms it and scales the result to magnitudes. The constructor
 * prepares the window, scale and plan once, so Compute only fills the plan's input and reads its
 * output.
 */
#include "engine/audio/FrequencyAnalyzer.h"

#include <fftw3.h>

#include <cmath>
#include <numbers>

#include "engine/audio/FftPlanning.h"
#include "engine/base/Assert.h"

namespace engine {

struct FrequencyAnalyzer::Fft {
  float* input = nullptr;
  fftwf_complex* output = nullptr;
  fftwf_plan plan = nullptr;
};

FrequencyAnalyzer::FrequencyAnalyzer() : fft_(std::make_unique<Fft>()) {
  // Blackman-Harris, 4 terms: side lobes below -92 dB, so a loud bass does not smear upwards.
  constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
  double sum = 0.0;
  for (int i = 0; i < kWindowSize; ++i) {
    const double x = 2.0 * std::numbers::pi * i / (kWindowSize - 1);
    const double w = a0 - a1 * std::cos(x) + a2 * std::cos(2 * x) - a3 * std::cos(3 * x);
    window_[static_cast<std::size_t>(i)] = static_cast<float>(w);
    sum += w;
  }
  // A sine of amplitude A centred on a bin comes out of the transform as A * sum / 2, so 2 / sum
  // brings it back to A. Here sum is about 367 and the scale about 0.00545.
  scale_ = static_cast<float>(2.0 / sum);

  FftPlanning::MakeThreadSafe();
  fft_->input = fftwf_alloc_real(kWindowSize);
  fft_->output = fftwf_alloc_complex(kWindowSize / 2 + 1);
  // The plan is tied to these two arrays, so they must live as long as it does.
  fft_->plan = fftwf_plan_dft_r2c_1d(kWindowSize, fft_->input, fft_->output, FFTW_ESTIMATE);
  RB_ASSERT(fft_->input && fft_->output && fft_->plan, "FFTW could not plan the spectrum transform");
}

FrequencyAnalyzer::~FrequencyAnalyzer() {
  fftwf_destroy_plan(fft_->plan);
  fftwf_free(fft_->output);
  fftwf_free(fft_->input);
}

void FrequencyAnalyzer::Compute(std::span<const float> samples, std::span<float> magnitudes) {
  RB_ASSERT(samples.size() >= static_cast<std::size_t>(kWindowSize), "FrequencyAnalyzer needs kWindowSize samples");
  RB_ASSERT(magnitudes.size() >= static_cast<std::size_t>(kBins), "FrequencyAnalyzer needs room for kBins magnitudes");
  for (std::size_t i = 0; i < static_cast<std::size_t>(kWindowSize); ++i) fft_->input[i] = samples[i] * window_[i];
  fftwf_execute(fft_->plan);
  // The transform gives 513 values; the last, at half the sample rate, is left out.
  for (std::size_t k = 0; k < static_cast<std::size_t>(kBins); ++k)
    magnitudes[k] = std::hypot(fft_->output[k][0], fft_->output[k][1]) * scale_;
}

}  // namespace engine
