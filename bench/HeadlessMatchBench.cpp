// The whole game headless: a 3-minute click-track song played to its end by the autoplayer
// (simulated seconds per second of wall time), one frame of the match during the rally (the
// game logic with the audio mix, tweens and trigger checks of that frame), and the heap
// allocations of the game thread in every frame of steady play, over whole songs; the goal is
// none. Allocations are counted by AllocationProbe; under AddressSanitizer, which owns the
// allocator, they are not.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchSongFolder.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/run/HeadlessRun.h"
#include "tests/support/AllocationProbe.h"
#include "tests/support/SteadyPlayCount.h"

namespace {

constexpr float kSongSeconds = 180.0f;
// Far enough into the song that the rally runs at its steady pace.
constexpr double kWarmUpSeconds = 20.0;

// The song is written once per process, into a folder removed at exit.
const BenchSongFolder& Song() {
  static const BenchSongFolder song("match", "Three Minutes", ClickSongWriter::VariedOnsets(2.0f, kSongSeconds, 42));
  return song;
}

// A match loaded and played `kWarmUpSeconds` into the song.
std::unique_ptr<HeadlessRun> WarmMatch(benchmark::State& state) {
  auto match = std::make_unique<HeadlessRun>(Song().Options());
  std::string error;
  if (!Song().error().empty() || !match->Load(&error)) {
    state.SkipWithError((Song().error() + error).c_str());
    return nullptr;
  }
  while (match->report().simulatedSeconds < kWarmUpSeconds && match->Step()) {
  }
  return match;
}

void BM_WholeSongHeadless(benchmark::State& state) {
  double simulated = 0.0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessRun match(Song().Options());
    std::string error;
    if (!Song().error().empty() || !match.Load(&error)) {
      state.SkipWithError((Song().error() + error).c_str());
      return;
    }
    state.ResumeTiming();
    match.Play();
    state.PauseTiming();
    const RunReport& report = match.report();
    if (report.endReason != RunReport::EndReason::completed) state.SkipWithError("the song was not completed");
    simulated += report.simulatedSeconds;
    frames += report.frames;
    state.ResumeTiming();
  }
  state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeSongHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration is one frame of a rally in progress; a match that reaches the song's end is
// replaced by a fresh one, outside the timing. The allocations are those of the rally's frames
// (the label names where the first allocating one allocated); the frame in which the match
// finishes and the result screen opens is counted apart, per frame of the run (finish_allocs).
void BM_RallyFrame(benchmark::State& state) {
  auto match = WarmMatch(state);
  if (!match) return;
  long allocations = 0, allocatingFrames = 0, finishAllocations = 0;
  std::string firstCallSite;
  for (auto _ : state) {
    AllocationProbe::Arm(firstCallSite.empty());
    const bool running = match->Step();
    AllocationProbe::Disarm();
    const long made = AllocationProbe::Count();
    // The frame the match finishes in opens the result screen: not rally, counted apart.
    if (!running) {
      finishAllocations += made;
    } else {
      allocations += made;
      allocatingFrames += made > 0;
      if (made > 0 && firstCallSite.empty()) firstCallSite = AllocationProbe::FirstCallSite();
    }
    if (!running) {
      state.PauseTiming();
      match.reset();  // one match at a time: a run owns the process-wide match state
      match = WarmMatch(state);
      if (!match) return;
      state.ResumeTiming();
    }
  }
  if (AllocationProbe::Available()) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["allocating_frame_share"] =
        benchmark::Counter(static_cast<double>(allocatingFrames), benchmark::Counter::kAvgIterations);
    state.counters["finish_allocs"] =
        benchmark::Counter(static_cast<double>(finishAllocations), benchmark::Counter::kAvgIterations);
    if (!firstCallSite.empty()) state.SetLabel("first: " + firstCallSite.substr(0, firstCallSite.find('\n')));
  }
}
BENCHMARK(BM_RallyFrame)->Unit(benchmark::kMicrosecond);

// One iteration plays a whole song, the click song above or a bundled one, and counts the
// allocations of its steady play (see SteadyPlayCount): per frame, and the share of frames that
// allocate. The label names where the first allocating frame allocated.
void BM_SteadyPlayAllocations(benchmark::State& state, const std::string& song) {
  if (!AllocationProbe::Available()) {
    // Under AddressSanitizer there is nothing to count; the run still shows the benchmark works.
    for (auto _ : state) {
    }
    state.SetLabel("not counted: AddressSanitizer owns the allocator");
    return;
  }
  HeadlessRunOptions options = Song().Options();
  if (!song.empty()) options.song = song;
  SteadyPlayCount total;
  for (auto _ : state) {
    HeadlessRun run(options);
    std::string error;
    if (!Song().error().empty() || !run.Load(&error)) {
      state.SkipWithError((Song().error() + error).c_str());
      return;
    }
    const SteadyPlayCount count = SteadyPlayCount::Play(run, false);
    total.frames += count.frames;
    total.allocations += count.allocations;
    total.allocatingFrames += count.allocatingFrames;
    if (total.firstCallSite.empty()) total.firstCallSite = count.firstCallSite;
  }
  const auto frames = static_cast<double>(total.frames);
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_frame"] = static_cast<double>(total.allocations) / frames;
  state.counters["allocating_frame_share"] = static_cast<double>(total.allocatingFrames) / frames;
  if (!total.firstCallSite.empty())
    state.SetLabel("first: " + total.firstCallSite.substr(0, total.firstCallSite.find('\n')));
}
BENCHMARK_CAPTURE(BM_SteadyPlayAllocations, ClickSong, std::string())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SteadyPlayAllocations, SunriseDrive, std::string("Sunrise Drive"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SteadyPlayAllocations, NeonRush, std::string("Neon Rush"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SteadyPlayAllocations, LowTide, std::string("Low Tide"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SteadyPlayAllocations, TopSpin, std::string("Top Spin"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
