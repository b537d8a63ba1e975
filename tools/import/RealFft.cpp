/*
 * Owns an input buffer, an output buffer and the FFTW plan bound to both. Callers fill In(), call
 * Run, then read Bins(), which the next Run overwrites.
 */
#include "tools/import/RealFft.h"

#include <fftw3.h>

#include <cstddef>

#include "engine/audio/FftPlanning.h"

namespace tools {
namespace {

fftwf_plan PlanForward(int size, float* in, std::complex<float>* out) {
  // Comes before any planning here, so that planner calls from several threads do not collide.
  engine::FftPlanning::MakeThreadSafe();
  return fftwf_plan_dft_r2c_1d(size, in, reinterpret_cast<fftwf_complex*>(out), FFTW_ESTIMATE);
}

}  // namespace

RealFft::RealFft(int size)
    : in_(fftwf_alloc_real(static_cast<std::size_t>(size))),
      // FFTW's complex type is laid out as std::complex<float> is.
      out_(reinterpret_cast<std::complex<float>*>(fftwf_alloc_complex(static_cast<std::size_t>(size / 2 + 1)))),
      plan_(PlanForward(size, in_, out_)) {}

RealFft::~RealFft() {
  fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
  fftwf_free(out_);
  fftwf_free(in_);
}

void RealFft::Run() { fftwf_execute(static_cast<fftwf_plan>(plan_)); }

}  // namespace tools
