/*
 * Guards the frame rate setting and passes on only real pause changes.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"

#include <string>

namespace engine {

void Application::SetTargetFrameRate(int framesPerSecond) {
  if (framesPerSecond <= 0 && framesPerSecond != kDisplayRate) {
    Log::Warning("APP: target frame rate " + std::to_string(framesPerSecond) + " is not positive; keeping " +
                 std::to_string(targetFrameRate_));
    return;
  }
  targetFrameRate_ = framesPerSecond;
}

void Application::NotifyPause(bool paused) {
  if (paused == paused_) return;
  // Stored before the event is raised, so a listener that calls IsPaused sees the new state.
  paused_ = paused;
  onPause.Raise(paused);
}

}  // namespace engine
