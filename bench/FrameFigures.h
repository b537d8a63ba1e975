// The figures of a render benchmark's frames: each iteration draws `frame` once, and the medians
// and 99th percentiles of the iterations are reported by the wall clock (median_ms, p99_ms), by
// the calling thread's own CPU time (cpu_median_ms, cpu_p99_ms, which a busy machine disturbs
// less), and the CPU time of every thread of the process over all the frames, per frame
// (all_threads_cpu_ms_per_frame: the threads that draw bands of the frame, their waiting awake
// for its pieces included; the kernel brings other threads' times up to date only now and
// then, so this is an average, not a median),
// with the heap allocations per frame (allocs_per_frame, counted by AllocationProbe; the goal is
// none) and the triangles the frame holds.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include "bench/SoftwareMatchFrame.h"
#include "tests/support/AllocationProbe.h"

namespace frame_figures {

inline double CpuMilliseconds(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The median and the 99th percentile of `samples` (sorted here).
inline std::pair<double, double> MedianAndP99(std::vector<double>& samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[std::min(samples.size() - 1, samples.size() * 99 / 100)]};
}

}  // namespace frame_figures

inline void TimeFrames(benchmark::State& state, SoftwareMatchFrame& frame) {
  using namespace frame_figures;
  if (!frame.error().empty()) {
    state.SkipWithError(frame.error().c_str());
    return;
  }
  std::vector<double> frames, cpuFrames;
  frames.reserve(100000);
  cpuFrames.reserve(100000);
  double processCpu = 0.0;
  long allocations = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    AllocationProbe::Arm(false);
    frame.Draw();
    AllocationProbe::Disarm();
    cpuFrames.push_back(CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
    processCpu += CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    allocations += AllocationProbe::Count();
  }
  const auto [median, p99] = MedianAndP99(frames);
  const auto [cpuMedian, cpuP99] = MedianAndP99(cpuFrames);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["cpu_median_ms"] = cpuMedian;
  state.counters["cpu_p99_ms"] = cpuP99;
  state.counters["all_threads_cpu_ms_per_frame"] = processCpu / static_cast<double>(frames.size());
  if (AllocationProbe::Available())
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
  state.counters["triangles"] = static_cast<double>(frame.renderer().composer().vertices().size() / 3);
}
