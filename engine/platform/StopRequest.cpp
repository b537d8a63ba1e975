/*
 * Turns SIGINT and SIGTERM into one process-wide flag that the run can ask about when it suits it.
 */
#include "engine/platform/StopRequest.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

// Relaxed order is enough, since the flag publishes no other data.
void NoteStop(int) { requested.store(true, std::memory_order_relaxed); }

}  // namespace

void StopRequest::Install() {
  struct sigaction action {};
  action.sa_handler = &NoteStop;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets many system calls cut off by the noted signal resume instead of failing with
  // EINTR.
  action.sa_flags = SA_RESETHAND | SA_RESTART;  // the second signal gets the default: the end
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequest::Requested() { return requested.load(std::memory_order_relaxed); }

void StopRequest::Clear() { requested.store(false, std::memory_order_relaxed); }

}  // namespace engine
