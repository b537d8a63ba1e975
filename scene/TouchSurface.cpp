#include "scene/TouchSurface.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

void RunAll(const std::vector<TouchSurface::Action>& actions) {
  for (const auto& action : actions) action();
}

}  // namespace

bool TouchSurface::PointerOnSurface() const {
  const engine::Input& in = input();
  if (in.screenWidth() <= 0 || in.screenHeight() <= 0) return false;
  const engine::Vec2 onCanvas{
      in.pointerPosition().x * engine::Canvas::kReferenceWidth / static_cast<float>(in.screenWidth()),
      in.pointerPosition().y * engine::Canvas::kReferenceHeight / static_cast<float>(in.screenHeight())};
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
