// Gathers input events as they arrive between frames (from the window, the autoplayer or a
// test) and turns them into one InputFrame per frame.
#pragma once

#include "engine/input/InputFrame.h"

namespace engine {

class InputCollector {
 public:
  void PointerMoved(float x, float y);
  // `ageSeconds`: how long before the frame is taken the press happened.
  void PointerPressed(float x, float y, float ageSeconds = 0.0f);
  void PointerReleased(float x, float y);
  // The wheel turned by `notches` (positive away from the user); adds up within a frame.
  void WheelTurned(float notches) { frame_.wheel += notches; }
  void KeyPressed(Key key);
  void KeyReleased(Key key);
  void ScreenResized(int width, int height);
  // Releases everything held (the window lost focus).
  void ReleaseAll();

  // The frame's input; edges are cleared for the next frame.
  InputFrame TakeFrame();
  const InputFrame& Peek() const { return frame_; }

 private:
  InputFrame frame_;
};

}  // namespace engine
