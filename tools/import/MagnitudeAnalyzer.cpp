/*
 * Turns a stream of sample blocks into one spectrum per block. The constructor folds the gain into
 * the window weights, so Next scales and weighs in a single multiplication before it runs the
 * transform and converts the bins. The sample history carries over between calls, so blocks must
 * arrive in order, and the first frames still contain the initial zeros.
 */
#include "tools/import/MagnitudeAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tools {

MagnitudeAnalyzer::MagnitudeAnalyzer(int window, int hop, bool withPhase, float gain)
    : window_(window),
      hop_(hop),
      withPhase_(withPhase),
      recent_(static_cast<std::size_t>(window), 0.0f),
      weights_(static_cast<std::size_t>(window)),
      fft_(window),
      grain_(new_cvec(static_cast<uint_t>(window))) {
  char hann[] = "hanningz";
  fvec_t* w = new_aubio_window(hann, static_cast<uint_t>(window));
  for (int i = 0; i < window; ++i) weights_[static_cast<std::size_t>(i)] = w->data[i] * gain;
  del_fvec(w);
}

MagnitudeAnalyzer::~MagnitudeAnalyzer() { del_cvec(grain_); }

// The returned grain belongs to this object and is overwritten by the next call; callers may
// change it in place but must not delete it.
cvec_t* MagnitudeAnalyzer::Next(const fvec_t* samples) {
  const auto window = static_cast<std::size_t>(window_), hop = static_cast<std::size_t>(hop_);
  // The ranges overlap, hence memmove. With window 2048 and hop 256, samples 256..2047 move to
  // 0..1791 and the new ones fill 1792..2047; hop must not exceed window.
  std::memmove(recent_.data(), recent_.data() + hop, (window - hop) * sizeof(float));
  std::memcpy(recent_.data() + (window - hop), samples->data, hop * sizeof(float));
  // Weighed, then the halves swapped: the window's centre becomes the transform's origin.
  const std::size_t half = window / 2;
  float* in = fft_.In();
  for (std::size_t i = 0; i < half; ++i) in[i] = recent_[i + half] * weights_[i + half];
  for (std::size_t i = half; i < window; ++i) in[i] = recent_[i - half] * weights_[i - half];
  fft_.Run();

  const std::complex<float>* bins = fft_.Bins();
  smpl_t* norm = grain_->norm;
  const std::size_t count = grain_->length;
  for (std::size_t k = 0; k < count; ++k) {
    const float re = bins[k].real(), im = bins[k].imag();
    norm[k] = std::sqrt(re * re + im * im);
  }
  if (withPhase_) {
    smpl_t* phase = grain_->phas;
    for (std::size_t k = 0; k < count; ++k) phase[k] = std::atan2(bins[k].imag(), bins[k].real());
  }
  return grain_;
}

bool DescriptorNeedsPhase(const char* method) {
  for (const char* phased : {"complex", "phase", "wphase"})
    if (std::strcmp(method, phased) == 0) return true;
  return false;
}

}  // namespace tools
