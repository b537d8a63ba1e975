// The press routing of the UI: where the pointer is on the 540 x 960 reference canvas, which
// control a press there belongs to, and where a named control can be pressed. Input pointer
// coordinates are pixels of the game area (the 9:16 rectangle without the bars) and the canvas
// fills that area, so the two differ only by a scale. Main thread only.
#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {

class Input;
class Scene;
class UIButton;

class UIPointer {
 public:
  UIPointer() = delete;

  // The pointer on the reference canvas.
  static Vec2 ToCanvas(const Input& input);
  static Vec2 ToCanvas(const Input& input, const Vec2& screenPoint);
  // A reference-canvas point in input pointer coordinates.
  static Vec2 ToScreen(const Input& input, const Vec2& canvasPoint);

  // The control a press at `canvasPoint` goes to: of the live, interactable controls that
  // contain it, the one drawn last (highest canvas sort order, then latest in hierarchy
  // order). Null when there is none.
  static UIButton* TopControlAt(const Scene& scene, const Vec2& canvasPoint);
  // A press at the pointer starts on a control (so it is not a press on the play area).
  static bool PointerOnControl(const Scene& scene, const Input& input);
};

// Where to press the control on the object named `name` (in input pointer coordinates, as the
// pointer of an InputFrame): the centre of the part of it that shows. Nothing when there is no
// such object, when it is not active in the hierarchy, has no UIButton, takes no presses, lies
// outside the canvas or its scroll view's viewport, or is covered there by another control.
// The headless runner presses controls by name with it.
std::optional<Vec2> FindControlPoint(const Scene& scene, std::string_view name);

}  // namespace engine
