// One planned FFTW transform of real samples to their spectrum: bins 0 .. size / 2, each a
// complex value (FFTW's real-to-complex transform, a few times faster than its half-complex
// one at the sizes the importer uses).
// Threading: made and destroyed on any thread (FFTW's planner lock is on, see FftPlanning); Run
// may run on any thread, one transform per thread.
#pragma once

#include <complex>

namespace tools {

class RealFft {
 public:
  explicit RealFft(int size);
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  float* In() { return in_; }
  // size / 2 + 1 bins.
  const std::complex<float>* Bins() const { return out_; }
  void Run();

 private:
  float* in_;
  std::complex<float>* out_;
  void* plan_;
};

}  // namespace tools
