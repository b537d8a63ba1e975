// A bounded lock-free queue between exactly one producer thread and one consumer thread: how
// commands reach the audio device's thread and how clips come back to the game thread. Push and
// pop never allocate or block; the storage is made once, on construction.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

#include "engine/base/Assert.h"

namespace engine {

template <typename T>
class SpscQueue {
 public:
  // `capacity` must be a power of two.
  explicit SpscQueue(std::size_t capacity) : capacity_(capacity), slots_(std::make_unique<T[]>(capacity)) {
    RB_ASSERT(capacity > 0 && (capacity & (capacity - 1)) == 0, "SpscQueue capacity must be a power of two");
  }
  SpscQueue(const SpscQueue&) = delete;
  SpscQueue& operator=(const SpscQueue&) = delete;

  // Producer only. Leaves `value` untouched and returns false when full.
  bool TryPush(T&& value) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == capacity_) return false;
    slots_[tail & (capacity_ - 1)] = std::move(value);
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer only. Moves the oldest element out; its slot is left moved-from.
  bool TryPop(T& out) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    out = std::move(slots_[head & (capacity_ - 1)]);
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Producer only: room that is certainly free (the consumer can only make more).
  std::size_t FreeSlots() const {
    return capacity_ - (tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire));
  }
  std::size_t Capacity() const { return capacity_; }

 private:
  // The two indices on their own cache lines so the threads do not fight over one line.
  static constexpr std::size_t kLine = 64;
  alignas(kLine) std::atomic<std::size_t> head_{0};
  alignas(kLine) std::atomic<std::size_t> tail_{0};
  alignas(kLine) const std::size_t capacity_;
  std::unique_ptr<T[]> slots_;
};

}  // namespace engine
