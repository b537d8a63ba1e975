/*
 * Turns pointer edges into clicks. A press arms the control if UIPointer routes it there; a long
 * drag disarms it, and a release while armed runs onClick. Routing and release both test
 * PressableRect, so scroll viewports clip both.
 */
#include "engine/ui/UIButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  // Areas that only touch count as empty: 0..100 and 100..200 give left = right = 100, hence zero
  // size.
  if (right <= left || bottom <= top) return {left, top, 0.0f, 0.0f};
  return {left, top, right - left, bottom - top};
}

}  // namespace

Rect UIButton::PressableRect() const {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  // Without a rectangle of its own the control is the whole canvas.
  Rect area = rect ? rect->canvasRect() : Rect{0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const auto* scroll = t->gameObject().GetComponent<UIScrollView>()) area = Intersect(area, scroll->Viewport());
  return area;
}

bool UIButton::Contains(const Vec2& canvasPoint) const { return PressableRect().Contains(canvasPoint); }

void UIButton::Click() { onClick.Invoke(); }

void UIButton::OnFrame() {
  const Input& in = input();
  const Vec2 pointer = UIPointer::ToCanvas(in);
  // A quick tap brings both edges in one frame: the press comes first.
  if (in.pointerDown()) {
    armed_ = interactable && UIPointer::TopControlAt(scene(), pointer) == this;
    pressedAt_ = pointer;
  }
  // Checked before the release, so a fast drag ending this frame is no click. Coming back within
  // range does not arm it again.
  if (armed_ && glm::length(pointer - pressedAt_) > kDragDistance) armed_ = false;
  if (in.pointerUp() && armed_) {
    armed_ = false;
    if (interactable && Contains(pointer)) Click();
  }
}

}  // namespace engine
