// The whole game headless: a 3-minute click-track song played to its end by the autoplayer
// (simulated seconds per second of wall time), one frame of the match during the rally (the
// game logic with the audio mix, tweens and trigger checks of that frame), and the heap
// allocations of such frames once play is steady; the goal is none.
//
// Allocations are counted by standing in for malloc, calloc and realloc in this binary (the
// operator new of this binary lands in malloc). Under AddressSanitizer, which owns malloc, the
// count is not taken.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "bench/BenchSongFolder.h"
#include "scene/ClickSongWriter.h"
#include "scene/HeadlessRun.h"

#if defined(__SANITIZE_ADDRESS__)
#define RB_COUNT_ALLOCATIONS 0
#else
#define RB_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> mallocCalls{0};
}  // namespace

#if RB_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);

void* malloc(std::size_t size) {
  mallocCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  mallocCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
  mallocCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(pointer, size);
}
}
#endif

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
// replaced by a fresh one, outside the timing.
void BM_RallyFrame(benchmark::State& state) {
  auto match = WarmMatch(state);
  if (!match) return;
  long allocations = 0, allocatingFrames = 0;
  for (auto _ : state) {
    const long before = mallocCalls.load(std::memory_order_relaxed);
    const bool running = match->Step();
    const long made = mallocCalls.load(std::memory_order_relaxed) - before;
    allocations += made;
    allocatingFrames += made > 0;
    if (!running) {
      state.PauseTiming();
      match.reset();  // one match at a time: a run owns the process-wide match state
      match = WarmMatch(state);
      if (!match) return;
      state.ResumeTiming();
    }
  }
  if (RB_COUNT_ALLOCATIONS) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // The frames in which a flight starts build its path and tween; the others should make none.
    state.counters["allocating_frames"] =
        benchmark::Counter(static_cast<double>(allocatingFrames), benchmark::Counter::kAvgIterations);
  }
}
BENCHMARK(BM_RallyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
