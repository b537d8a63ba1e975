// Drives the engine from the window: each frame reads the window's events, runs
// engine.Frame() with the real time since the previous frame on a monotonic clock, and, when
// the window has no vsync, sleeps to keep to Time::targetFrameRate (60 when it asks for the
// display's rate). With vsync it checks that presenting really waits for the display; when it
// does not, it paces the frames itself at the display's refresh rate (60 when unknown), so a
// window never draws faster than its display shows. Where it paces them, a frame goes on each
// moment the game wants seen on time (see FramePacer); frames bound to a vsync that waits cannot
// be moved, and keep the display's own times. Drawing happens inside the frame, in the render
// step of an attached Renderer. A game that does its own work between the events and the frame
// (the window game replaces the input, for one) calls BeginFrame and EndFrame around it instead
// of Step. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/InputCollector.h"
#include "engine/time/FramePacer.h"
#include "engine/time/VsyncCheck.h"

namespace engine {

class Engine;
class Window;

class RunLoop {
 public:
  // Frames per second used when the game asks for the display's rate and there is no vsync.
  static constexpr int kFallbackFrameRate = 60;

  RunLoop(Engine& engine, Window& window) : engine_(engine), window_(window) {}

  using Clock = FramePacer::Clock;

  // What a frame starts with: when it started, the real seconds since the previous frame (one
  // nominal frame for the first), and the window's input since then.
  struct FrameStart {
    Clock::time_point at;
    double delta = 0.0;
    InputFrame input;
  };

  // Runs frames until the window is asked to close, or `maxFrames` of them when not negative.
  void Run(std::int64_t maxFrames = -1);
  // BeginFrame, engine.Frame with its delta and input, EndFrame.
  void Step();
  FrameStart BeginFrame();
  // Counts the frame and, without vsync, sleeps until the next one is due.
  void EndFrame();

  std::int64_t frames() const { return frames_; }
  // Every frame then counts `seconds` of game time, however long it really took (a page that
  // plays a run by itself, faster than real time); 0 goes back to the real clock.
  void UseManualClock(double seconds) { manualSeconds_ = seconds; }
  InputCollector& input() { return input_; }

 private:
  Engine& engine_;
  Window& window_;
  InputCollector input_;
  int FramesPerSecond() const;
  // When, on this loop's clock, game time reaches the next moment the game wants seen on time
  // (Time::ShowOnTime), reckoned from this frame's start.
  std::optional<Clock::time_point> OnTimeMoment() const;

  FramePacer pacer_;
  VsyncCheck vsyncCheck_;
  std::optional<Clock::time_point> last_;
  std::int64_t frames_ = 0;
  double manualSeconds_ = 0.0;
};

}  // namespace engine
