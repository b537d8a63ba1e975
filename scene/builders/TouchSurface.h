// The touch control over the play area: a press that starts on it and the release that ends
// that press are handed to whatever the scene wires to it, in wiring order. The match wires the
// tutorial gate and the paddle to the same surface, so one press both lets play run and starts
// the drag. The area is its object's RectTransform on the reference canvas; the pointer's
// screen pixels are scaled onto that canvas. A press that starts on a pressable control (a
// button of a panel, wherever it lies) is not a press on the surface. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

class TouchSurface : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Called when a press begins on the surface.
  std::vector<Action> onPointerDown;
  // Called when that press ends, wherever the pointer is by then.
  std::vector<Action> onPointerUp;

  void OnFrame() override;

 private:
  bool PointerOnSurface() const;

  bool pressed_ = false;
};
