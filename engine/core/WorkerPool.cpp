#include "engine/core/WorkerPool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {
namespace {

std::uint32_t GenerationOf(std::uint64_t state) { return static_cast<std::uint32_t>(state >> 32); }
// Generation 3 with 8 parts, of which 2 are taken, is 0x0000000300080002.
std::uint32_t PartsOf(std::uint64_t state) { return static_cast<std::uint32_t>(state >> 16) & 0xffffu; }
std::uint32_t PartOf(std::uint64_t state) { return static_cast<std::uint32_t>(state) & 0xffffu; }

}  // namespace

// The cores this process may run on (a CPU set given by taskset or a container counts), else
// the machine's.
int WorkerPool::CoresToRunOn() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;  // a browser page built without threads: every job runs on the caller's
#endif
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

// With `most` at 4, 8 cores give 4 workers and 2 cores give 1; a core count reported as 0 gives
// none.
int WorkerPool::WorkersFor(int most) { return std::clamp(CoresToRunOn() - 1, 0, std::max(most, 0)); }

WorkerPool::WorkerPool(int workers) {
  threads_.reserve(static_cast<std::size_t>(std::max(workers, 0)));
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  // Set before the generation moves, so a worker that sees the new generation also sees the stop
  // and leaves.
  stopping_.store(true);
  state_.fetch_add(std::uint64_t{1} << 32);
  alarms_.fetch_add(1);
  alarms_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::StartParts(int parts, Call call, void* context) {
  parts = std::clamp(parts, 0, kMostParts);
  call_ = call;
  context_ = context;
  unfinished_.store(parts, std::memory_order_relaxed);
  const std::uint32_t generation = GenerationOf(state_.load(std::memory_order_relaxed)) + 1;
  state_.store(std::uint64_t{generation} << 32 | static_cast<std::uint64_t>(parts) << 16);
  if (!threads_.empty()) {
    alarms_.fetch_add(1);
    alarms_.notify_all();
  }
}

void WorkerPool::Finish() {
  TakeParts(GenerationOf(state_.load(std::memory_order_relaxed)));
  for (int left = unfinished_.load(std::memory_order_acquire); left > 0;
       left = unfinished_.load(std::memory_order_acquire))
    unfinished_.wait(left, std::memory_order_acquire);
}

void WorkerPool::TakeParts(std::uint32_t generation) {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    if (GenerationOf(state) != generation || PartOf(state) >= PartsOf(state)) return;
    if (!state_.compare_exchange_weak(state, state + 1, std::memory_order_acquire, std::memory_order_acquire)) continue;
    call_(context_, static_cast<int>(PartOf(state)));
    // The last part wakes the caller, who may be asleep in Finish.
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) unfinished_.notify_one();
    state = state_.load(std::memory_order_acquire);
  }
}

void WorkerPool::Work() {
  std::uint32_t done = 0;  // the last generation this thread has seen
  for (;;) {
    const std::uint32_t alarms = alarms_.load();
    const std::uint64_t state = state_.load(std::memory_order_acquire);
    if (GenerationOf(state) == done) {
      // Asleep until a job: it bumps the alarms after it is set.
      alarms_.wait(alarms);
      continue;
    }
    if (stopping_.load()) return;
    done = GenerationOf(state);
    TakeParts(done);
  }
}

}  // namespace engine
