/*
 * Resolves an element's canvas rectangle by recursing up through its nearest RectTransform
 * ancestors.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::canvasRect() const {
  Rect parentRect{0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (const auto* parent = t->gameObject().GetComponent<RectTransform>()) {
      parentRect = parent->canvasRect();
      break;
    }
  }
  // With the defaults and no such ancestor, the pivot lands at (270, 480) and the top-left at
  // (220, 430).
  const Vec2 pivotPoint = parentRect.position() + anchor_ * parentRect.size() + position_;
  const Vec2 topLeft = pivotPoint - pivot_ * size_;
  return {topLeft.x, topLeft.y, size_.x, size_.y};
}

}  // namespace engine
