// The software renderer drawing the real match scene at 540 x 960, as screenshots and the
// window on a machine without a GPU do: the bundled song "Sunrise Drive" is played headless by
// the autoplayer to mid-rally, then each iteration draws that frame into an offscreen target.
// The medians and 99th percentiles of the iterations are the frame-time figures, by the wall
// clock and by the thread's own CPU time (which a busy machine disturbs less), with the heap
// allocations per frame (counted by AllocationProbe; the goal is none).
// scripts/measure-window.sh runs it (with the window measurements).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/SoftwareMatchFrame.h"
#include "tests/support/AllocationProbe.h"

namespace {

constexpr double kMidRallySeconds = 20.0;

double ThreadCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The median and the 99th percentile of `samples` (sorted here).
std::pair<double, double> MedianAndP99(std::vector<double>& samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[std::min(samples.size() - 1, samples.size() * 99 / 100)]};
}

void BM_MatchRenderSoftware540x960(benchmark::State& state) {
  SoftwareMatchFrame frame(kMidRallySeconds);
  if (!frame.error().empty()) {
    state.SkipWithError(frame.error().c_str());
    return;
  }
  std::vector<double> frames, cpuFrames;
  frames.reserve(100000);
  cpuFrames.reserve(100000);
  long allocations = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMilliseconds();
    AllocationProbe::Arm(false);
    frame.Draw();
    AllocationProbe::Disarm();
    cpuFrames.push_back(ThreadCpuMilliseconds() - cpuStart);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    allocations += AllocationProbe::Count();
  }
  const auto [median, p99] = MedianAndP99(frames);
  const auto [cpuMedian, cpuP99] = MedianAndP99(cpuFrames);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["cpu_median_ms"] = cpuMedian;
  state.counters["cpu_p99_ms"] = cpuP99;
  if (AllocationProbe::Available())
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
  state.counters["triangles"] = static_cast<double>(frame.renderer().composer().vertices().size() / 3);
}
BENCHMARK(BM_MatchRenderSoftware540x960)->Unit(benchmark::kMillisecond);

}  // namespace
