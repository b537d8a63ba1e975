#include "tools/import/RealFft.h"

#include <fftw3.h>

#include <cstddef>

namespace tools {

RealFft::RealFft(int size)
    : in_(fftwf_alloc_real(static_cast<std::size_t>(size))),
      out_(fftwf_alloc_real(static_cast<std::size_t>(size))),
      plan_(fftwf_plan_r2r_1d(size, in_, out_, FFTW_R2HC, FFTW_ESTIMATE)) {}

RealFft::~RealFft() {
  fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
  fftwf_free(out_);
  fftwf_free(in_);
}

void RealFft::Run() { fftwf_execute(static_cast<fftwf_plan>(plan_)); }

}  // namespace tools
