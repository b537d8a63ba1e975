// Menus driven by the keyboard or a controller: the arrows (a controller's D-pad or stick) move a
// focus between the pressable controls of the topmost screen, and Enter (a controller's A)
// presses the focused one. The focus moves to the nearest control in the direction pressed; it
// starts on the control the screen marks as its default (tag kDefaultTag, the first in reading
// order when several carry it), else on the first control in reading order. A ring around it
// shows once an arrow has been pressed, and hides when the pointer is pressed, so a mouse player
// never sees it. In a match (when the HUD is the topmost screen with controls) nothing takes
// the focus: the arrows steer the paddle. A control in a scrolling list is scrolled into view
// when the focus reaches it. Main thread only.
#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class RectTransform;
class UIButton;
}  // namespace engine

class MenuFocus : public engine::Component {
 public:
  static constexpr const char* kDefaultTag = "DefaultFocus";

  // Set by the scene: the ring's element, on a canvas over every screen.
  engine::RectTransform* ring = nullptr;

  void OnFrame() override;

  // The focused control; null when no screen takes the focus.
  engine::UIButton* focused() const { return focused_; }

 private:
  // The controls of the topmost screen that has any, in scene order (sorted into reading
  // order when a key is pressed).
  void FindControls();
  engine::UIButton* DefaultControl() const;
  void Move(float dx, float dy);
  void ScrollIntoView(const engine::UIButton& control) const;
  void PlaceRing();

  std::vector<engine::UIButton*> all_;
  std::vector<engine::UIButton*> controls_;
  engine::UIButton* focused_ = nullptr;
  bool ringShown_ = false;
};
