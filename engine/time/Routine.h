// Routines: C++20 coroutines owned by a component that wait between their steps.
//
//   Routine Serve() {
//     co_await WaitSeconds(0.3);        // scaled game time; stands still at time scale 0
//     co_await WaitRealSeconds(0.04);   // real time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return done; });
//   }
//   StartRoutine(Serve());
//
// A wait is over at the earliest in the frame after the one in which it began. Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/BlockRecycler.h"
#include "engine/time/Coroutine.h"

namespace engine {

class Time;
using RoutineId = std::uint64_t;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Frames are recycled: a routine started at every hit costs the heap nothing in play.
    static void* operator new(std::size_t size) { return BlockRecycler::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockRecycler::Give(frame, size); }

    // Set by the awaitables when the routine suspends.
    void BeginWait(WaitKind kind, double seconds);
    bool WaitIsOver() const;

    const Time* time = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::int64_t sinceFrame = 0;
    std::function<bool()> condition;
    std::exception_ptr error;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().condition = std::move(condition);
    h.promise().BeginWait(kind, seconds);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
inline detail::WaitAwaiter WaitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, std::move(condition)};
}

}  // namespace engine
