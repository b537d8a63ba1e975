// A sequence counter that lets one writer thread publish data to readers on other threads
// without locks and without torn reads: the writer brackets its stores with BeginWrite/EndWrite,
// a reader keeps a copy only if Validate says no write overlapped it. The guarded data itself
// must be atomics accessed with relaxed order (plain memory would be a data race).
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class Seqlock {
 public:
  // Writer.
  void BeginWrite() {
    sequence_.store(sequence_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
  }
  void EndWrite() { sequence_.store(sequence_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

  // Reader: a ticket to pass to Validate after copying; odd means a write is under way.
  std::uint64_t BeginRead() const { return sequence_.load(std::memory_order_acquire); }
  bool Validate(std::uint64_t ticket) const {
    std::atomic_thread_fence(std::memory_order_acquire);
    return (ticket & 1u) == 0 && sequence_.load(std::memory_order_relaxed) == ticket;
  }

 private:
  std::atomic<std::uint64_t> sequence_{0};
};

}  // namespace engine
