// A pressable control on a canvas: its object's RectTransform is the area it answers, and a
// press that starts on it and is released on it, without dragging away, runs onClick. Presses
// come through the same pointer input the paddle reads; the press routing (UIPointer) gives
// each press to the topmost live control under the pointer only, and the play area's touch
// surface ignores a press that starts on a control. A control inside a UIScrollView answers
// only within the scroll view's viewport. A control with an empty onClick still takes the
// presses on it: a full-screen one keeps presses from reaching whatever lies below. Main thread
// only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/ui/ActionList.h"

namespace engine {

class UIButton : public Component {
 public:
  // A press that travels further than this (reference-canvas pixels) before its release is a
  // drag (a scroll), not a click.
  static constexpr float kDragDistance = 16.0f;

  ActionList onClick;
  // False: the control is shown but takes no press.
  bool interactable = true;

  // The part of the canvas the control answers: its rectangle cut by the viewports of the
  // scroll views around it (empty when nothing of it shows).
  Rect PressableRect() const;
  bool Contains(const Vec2& canvasPoint) const;
  // Runs onClick, as a completed press does.
  void Click();

  void OnFrame() override;
  void OnDisable() override { armed_ = false; }
  void RemapCopiedReferences(const CopyMap& map) override { onClick.Remap(map); }

 private:
  bool armed_ = false;
  Vec2 pressedAt_{0.0f};
};

}  // namespace engine
