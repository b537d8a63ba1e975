#include "engine/platform/sdl/RunLoop.h"

#include <thread>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/Window.h"

namespace engine {

void RunLoop::Run(std::int64_t maxFrames) {
  while (!window_.quitRequested() && (maxFrames < 0 || frames_ < maxFrames)) Step();
}

void RunLoop::Step() {
  const FrameStart frame = BeginFrame();
  engine_.Frame(frame.delta, frame.input);
  EndFrame();
}

int RunLoop::FramesPerSecond() const {
  const int target = engine_.time().targetFrameRate();
  const int wanted = target >= 1 ? target : kFallbackFrameRate;
  if (window_.vsync()) {
    // Paced here only because presenting does not wait: no faster than the display refreshes.
    const int refresh = window_.refreshRate() > 0 ? window_.refreshRate() : kFallbackFrameRate;
    return wanted < refresh ? wanted : refresh;
  }
  return wanted;
}

RunLoop::FrameStart RunLoop::BeginFrame() {
  FrameStart frame;
  frame.at = Clock::now();
  // The first frame has no previous one to measure from: it counts as one nominal frame.
  frame.delta = last_ ? std::chrono::duration<double>(frame.at - *last_).count() : 1.0 / FramesPerSecond();
  if (manualSeconds_ > 0.0) frame.delta = manualSeconds_;
  last_ = frame.at;
  window_.PollEvents(input_);
  frame.input = input_.TakeFrame();
  return frame;
}

void RunLoop::EndFrame() {
  ++frames_;
#if defined(__EMSCRIPTEN__)
  // In a browser the page's animation frames pace the loop: a sleep would only stall the page.
  return;
#endif
  const Clock::time_point now = Clock::now();
  if (window_.vsync() && vsyncCheck_.waits() && vsyncCheck_.FramePresented(now, window_.refreshRate()))
    Log::Info("WINDOW: presenting does not wait for the display; frames are paced by the game");
  if (!window_.vsync() || !vsyncCheck_.waits())
    std::this_thread::sleep_until(pacer_.NextFrameStart(now, FramesPerSecond(), OnTimeMoment()));
}

std::optional<RunLoop::Clock::time_point> RunLoop::OnTimeMoment() const {
  const Time& time = engine_.time();
  const std::optional<double> asked = time.NextOnTime();
  if (!asked || !last_ || !(time.timeScale() > 0.0)) return std::nullopt;
  // Game time runs on from this frame's start at the time scale (the heard song keeps it there).
  const std::chrono::duration<double> ahead((*asked - time.time()) / time.timeScale());
  return *last_ + std::chrono::duration_cast<Clock::duration>(ahead);
}

}  // namespace engine
