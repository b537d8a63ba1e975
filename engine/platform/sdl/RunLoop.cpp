#include "engine/platform/sdl/RunLoop.h"

#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/Window.h"

namespace engine {

void RunLoop::Run(std::int64_t maxFrames) {
  while (!window_.quitRequested() && (maxFrames < 0 || frames_ < maxFrames)) Step();
}

void RunLoop::Step() {
  using Clock = FramePacer::Clock;
  const int target = engine_.time().targetFrameRate();
  const int fps = target >= 1 ? target : kFallbackFrameRate;
  const Clock::time_point now = Clock::now();
  // The first frame has no previous one to measure from: it counts as one nominal frame.
  const double delta = last_ ? std::chrono::duration<double>(now - *last_).count() : 1.0 / fps;
  last_ = now;

  window_.PollEvents(input_);
  engine_.Frame(delta, input_.TakeFrame());
  ++frames_;
  if (!window_.vsync()) std::this_thread::sleep_until(pacer_.NextFrameStart(Clock::now(), fps));
}

}  // namespace engine
