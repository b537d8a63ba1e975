// The software renderer drawing the real match scene at 540 x 960, as screenshots and the
// window on a machine without a GPU do: the bundled song "Sunrise Drive" is played headless by
// the autoplayer to mid-rally, then each iteration draws that frame into an offscreen target.
// Its figures are those of bench/FrameFigures.h: frame times by the wall clock and by CPU time,
// and the heap allocations per frame.
// scripts/measure-window.sh runs it (with the window measurements).
#include <benchmark/benchmark.h>

#include "bench/FrameFigures.h"
#include "bench/SoftwareMatchFrame.h"

namespace {

constexpr double kMidRallySeconds = 20.0;

void BM_MatchRenderSoftware540x960(benchmark::State& state) {
  SoftwareMatchFrame frame(kMidRallySeconds);
  TimeFrames(state, frame);
}
BENCHMARK(BM_MatchRenderSoftware540x960)->Unit(benchmark::kMillisecond);

}  // namespace
