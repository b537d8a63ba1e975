// One planned FFTW transform of real samples to FFTW's half-complex spectrum: bin k's real part
// at Out()[k], its imaginary part at Out()[size - k].
// Threading: make and destroy on one thread (FFTW's planner is not thread-safe); Run may run on
// any thread, one transform per thread.
#pragma once

namespace tools {

class RealFft {
 public:
  explicit RealFft(int size);
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  float* In() { return in_; }
  const float* Out() const { return out_; }
  void Run();

 private:
  float* in_;
  float* out_;
  void* plan_;
};

}  // namespace tools
