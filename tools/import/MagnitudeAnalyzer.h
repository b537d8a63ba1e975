// Short-time spectra of mono audio framed the way aubio's phase vocoder frames them: each call
// slides `hop` new samples into a buffer of the last `window` samples, weighs it with aubio's
// Hann window, swaps its halves and transforms it, so that aubio's spectral descriptors, peak
// picker and beat tracker read these frames as their own. The phase of every bin (an atan2 per
// bin, most of the cost of a frame) is computed only when asked for: spectral flux and its kin
// read magnitudes alone.
// Threading: make and destroy on one thread (FFTW's planner is not thread-safe); Next may run
// on any thread, one spectrum per thread.
#pragma once

#include <vector>

#include "tools/import/AubioPointers.h"
#include "tools/import/RealFft.h"

namespace tools {

class MagnitudeAnalyzer {
 public:
  // `gain` scales every magnitude (1: aubio's own scale).
  MagnitudeAnalyzer(int window, int hop, bool withPhase, float gain = 1.0f);
  ~MagnitudeAnalyzer();
  MagnitudeAnalyzer(const MagnitudeAnalyzer&) = delete;
  MagnitudeAnalyzer& operator=(const MagnitudeAnalyzer&) = delete;

  // Slides in the next `hop` samples and returns their frame: window / 2 + 1 bins.
  cvec_t* Next(const fvec_t* samples);

  int Window() const { return window_; }
  int Hop() const { return hop_; }

 private:
  int window_;
  int hop_;
  bool withPhase_;
  std::vector<float> recent_;  // the last `window` samples, oldest first
  std::vector<float> weights_;
  RealFft fft_;
  cvec_t* grain_;
};

// Spectral descriptor names of aubio whose value depends on the phase.
bool DescriptorNeedsPhase(const char* method);

}  // namespace tools
