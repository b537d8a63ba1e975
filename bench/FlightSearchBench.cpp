// The flight-time search that every ball flight asks for: a 3-minute song with 4 onsets a
// second (720 onsets), played by the autoplayer in the real match scene up to points across the
// song, so the walk and the audio stand where play leaves them. The search must not allocate:
// every benchmark counts the heap allocations made inside its timed loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/BenchSongFolder.h"
#include "music/RhythmizationManager.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/run/HeadlessRun.h"

namespace {
std::atomic<long> heapAllocations{0};
}  // namespace

// Counts every allocation of the benchmark binary (a relaxed increment; nothing else changes).
// Every plain form is replaced, so each allocation and its release meet in malloc and free; the
// compiler cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* CountedAlloc(std::size_t size) noexcept {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* CountedAllocOrThrow(std::size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) { return CountedAllocOrThrow(size); }
void* operator new[](std::size_t size) { return CountedAllocOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kSongSeconds = 180.0f;
constexpr float kOnsetInterval = 0.25f;

// The real match scene, loaded on the song and played by the autoplayer.
class SearchMatch {
 public:
  SearchMatch()
      : song_("search", "Three Minutes Even", ClickSongWriter::EvenOnsets(0.5f, kOnsetInterval, kSongSeconds - 1.0f)) {
    error_ = song_.error();
    if (!error_.empty()) return;
    match_ = std::make_unique<HeadlessRun>(song_.Options());
    if (!match_->Load(&error_)) return;
    rhythm_ = match_->scene().FindOne<Halvex::RhythmizationManager>();
    if (rhythm_ == nullptr) error_ = "the match scene has no rhythm walk";
  }

  // Plays on until the walk has reached `seconds` of the song (or the run has stopped).
  void PlayTo(float seconds) {
    playedTo_ = seconds;
    while (rhythm_->GetCurrentTime() < seconds && match_->Step()) {
    }
  }

  const std::string& error() const { return error_; }
  float playedTo() const { return playedTo_; }
  const Halvex::RhythmizationManager& rhythm() const { return *rhythm_; }

 private:
  BenchSongFolder song_;
  std::string error_;
  std::unique_ptr<HeadlessRun> match_;  // goes before the song's folder
  const Halvex::RhythmizationManager* rhythm_ = nullptr;
  float playedTo_ = 0.0f;
};

// The match with its walk at `seconds`. Benchmarks ask for points in ascending order and run
// their function many times while the iteration count is found, so one match is kept and played
// on; a point behind its walk starts a fresh one.
SearchMatch& MatchAt(float seconds) {
  static std::unique_ptr<SearchMatch> match;
  if (!match || !match->error().empty() || match->playedTo() > seconds) {
    match.reset();  // one match at a time: a match's end clears the process-wide match state
    match = std::make_unique<SearchMatch>();
  }
  if (match->error().empty()) match->PlayTo(seconds);
  return *match;
}

template <typename Search>
void RunSearch(benchmark::State& state, Search search) {
  SearchMatch& match = MatchAt(static_cast<float>(state.range(0)));
  if (!match.error().empty()) {
    state.SkipWithError(match.error().c_str());
    return;
  }
  state.counters["walk_s"] = match.rhythm().GetCurrentTime();
  const long before = heapAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) benchmark::DoNotOptimize(search(match.rhythm()));
  const long allocations = heapAllocations.load(std::memory_order_relaxed) - before;
  state.counters["allocs"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the flight-time search allocated");
}

// A flight's search, minimum 0.5 s, from the walk's position at `range(0)` seconds.
void BM_FlightSearch(benchmark::State& state) {
  RunSearch(state, [](const auto& r) { return r.GetAnimationTimeToNextDesiredBall(0.5f); });
}
BENCHMARK(BM_FlightSearch)->Arg(3)->Arg(45)->Arg(90)->Arg(135)->Arg(178);

// The end of the song: no onset is far enough away, so the search walks the whole rest of the
// track before answering 999 (the worst case, from `range(0)` seconds).
void BM_FlightSearchToTheSentinel(benchmark::State& state) {
  RunSearch(state, [](const auto& r) { return r.GetAnimationTimeToNextDesiredBall(1000.0f); });
}
BENCHMARK(BM_FlightSearchToTheSentinel)->Arg(1)->Arg(90)->Arg(170);

}  // namespace
