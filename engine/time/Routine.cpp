/*
 * Records when a routine's wait began and decides whether it is over; the promise's time pointer
 * must be set before the first wait.
 */
#include "engine/time/Routine.h"

#include "engine/time/Time.h"

namespace engine {

void Routine::promise_type::BeginWait(WaitKind kind, double seconds) {
  wait = kind;
  sinceFrame = time->frameCount();
  if (kind == WaitKind::GameSeconds) until = time->time() + seconds;
  if (kind == WaitKind::RealSeconds) until = time->realTime() + seconds;
}

bool Routine::promise_type::WaitIsOver() const {
  // A wait begun in frame 7 cannot end before frame 8, even for zero seconds or a condition
  // already true.
  if (time->frameCount() <= sinceFrame) return false;
  switch (wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds: return time->time() >= until;
    case WaitKind::RealSeconds: return time->realTime() >= until;
    case WaitKind::Until: return !condition || condition();
  }
  return true;
}

}  // namespace engine
