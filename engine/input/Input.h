// The input state of the current frame, as components read it. Main thread only.
#pragma once

#include "engine/base/Math.h"
#include "engine/input/InputFrame.h"

namespace engine {

class Input {
 public:
  void SetFrame(const InputFrame& frame) { frame_ = frame; }
  const InputFrame& frame() const { return frame_; }
  // This frame's state without its edges: what the next frame looks like if nothing happens.
  InputFrame HeldState() const { return frame_.WithoutEdges(); }

  Vec2 pointerPosition() const { return {frame_.pointerX, frame_.pointerY}; }
  bool pointerPressed() const { return frame_.pointerPressed; }
  bool pointerDown() const { return frame_.pointerDown; }
  bool pointerUp() const { return frame_.pointerUp; }
  // Wheel notches turned this frame, positive away from the user (scrolls a list up).
  float wheel() const { return frame_.wheel; }
  int screenWidth() const { return frame_.screenWidth; }
  int screenHeight() const { return frame_.screenHeight; }
  bool GetKey(Key key) const { return frame_.keysHeld.Has(key); }
  bool GetKeyDown(Key key) const { return frame_.keysDown.Has(key); }

 private:
  InputFrame frame_;
};

}  // namespace engine
