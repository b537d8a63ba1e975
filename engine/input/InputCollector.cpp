/*
 * Folds input events into one running frame: held state carries over, while edges pile up until
 * TakeFrame hands the frame out and starts the next one without them.
 */
#include "engine/input/InputCollector.h"

namespace engine {

void InputCollector::PointerMoved(float x, float y) {
  frame_.pointerX = x;
  frame_.pointerY = y;
}

void InputCollector::PointerPressed(float x, float y, float ageSeconds) {
  PointerMoved(x, y);
  // Only the frame's first press sets the age; a second tap before TakeFrame leaves it alone, and
  // a press while already held makes no new edge.
  if (!frame_.pointerPressed && !frame_.pointerDown) frame_.pointerDownAge = ageSeconds;
  if (!frame_.pointerPressed) frame_.pointerDown = true;
  frame_.pointerPressed = true;
}

void InputCollector::PointerReleased(float x, float y) {
  PointerMoved(x, y);
  if (frame_.pointerPressed) frame_.pointerUp = true;
  frame_.pointerPressed = false;
}

void InputCollector::KeyPressed(Key key) {
  if (!frame_.keysHeld.Has(key)) frame_.keysDown.Set(key);
  frame_.keysHeld.Set(key);
}

void InputCollector::KeyReleased(Key key) { frame_.keysHeld.Set(key, false); }

void InputCollector::ScreenResized(int width, int height) {
  frame_.screenWidth = width;
  frame_.screenHeight = height;
}

void InputCollector::ReleaseAll() {
  if (frame_.pointerPressed) PointerReleased(frame_.pointerX, frame_.pointerY);
  frame_.keysHeld.Clear();
}

InputFrame InputCollector::TakeFrame() {
  InputFrame frame = frame_;
  frame_ = frame_.WithoutEdges();
  return frame;
}

}  // namespace engine
