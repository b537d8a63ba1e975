#include "scene/builders/TouchSurface.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPointer.h"

namespace {

void RunAll(const std::vector<TouchSurface::Action>& actions) {
  for (const auto& action : actions) action();
}

}  // namespace

bool TouchSurface::PointerOnSurface() const {
  const engine::Input& in = input();
  if (in.screenWidth() <= 0 || in.screenHeight() <= 0) return false;
  // A press that starts on a control is the control's, never the play area's.
  if (engine::UIPointer::PointerOnControl(scene(), in)) return false;
  const engine::Vec2 onCanvas = engine::UIPointer::ToCanvas(in);
  const auto* rect = gameObject().GetComponent<engine::RectTransform>();
  // Without a rectangle of its own the surface is the whole screen.
  return rect == nullptr || rect->canvasRect().Contains(onCanvas);
}

void TouchSurface::OnFrame() {
  const engine::Input& in = input();
  // A quick tap brings both edges in one frame: the press comes first.
  if (in.pointerDown() && !pressed_ && PointerOnSurface()) {
    pressed_ = true;
    RunAll(onPointerDown);
  }
  if (in.pointerUp() && pressed_) {
    pressed_ = false;
    RunAll(onPointerUp);
  }
}
