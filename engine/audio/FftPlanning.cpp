/*
 * Turns on FFTW's planner lock through call_once, so later calls do nothing.
 */
#include "engine/audio/FftPlanning.h"

#include <fftw3.h>

#include <mutex>

namespace engine {

void FftPlanning::MakeThreadSafe() {
  static std::once_flag once;
  std::call_once(once, [] { fftwf_make_planner_thread_safe(); });
}

}  // namespace engine
