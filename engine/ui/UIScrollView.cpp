/*
 * Slides a list's content inside a viewport and stacks its children. OnFrame turns drags and wheel
 * steps into calls to SetOffset, which clamps the offset and moves the content. Arrange sets the
 * content's height, from which MaxOffset derives the scroll range.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>

#include "engine/core/CopyMap.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPointer.h"

namespace engine {

namespace {

bool IsBelow(const GameObject& object, const GameObject& ancestor) {
  // Starts at the object itself, so a control on the scroll view's own object counts as below it.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

}  // namespace

Rect UIScrollView::Viewport() const {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  return rect ? rect->canvasRect() : Rect{0.0f, 0.0f, 0.0f, 0.0f};
}

float UIScrollView::MaxOffset() const {
  if (!content) return 0.0f;
  // Content 1500 high in a viewport of 800 gives 700; shorter content gives 0 and cannot scroll.
  return std::max(0.0f, content->size().y - Viewport().height);
}

void UIScrollView::SetOffset(float pixels) {
  offset_ = std::clamp(pixels, 0.0f, MaxOffset());
  if (content) content->SetPosition({content->position().x, -offset_});
}

void UIScrollView::OnFrame() {
  const Input& in = input();
  const Vec2 pointer = UIPointer::ToCanvas(in);
  const bool over = Viewport().Contains(pointer);
  if (in.pointerDown() && over) {
    // A press on the list or a control in it may still become a drag; one on anything above
    // it not.
    const UIButton* control = UIPointer::TopControlAt(scene(), pointer);
    if (!control || IsBelow(control->gameObject(), gameObject())) {
      dragging_ = true;
      lastY_ = pointer.y;
    }
  }
  if (dragging_ && in.pointerPressed()) {
    // Moving up from y 500 to 480 adds 20 to the offset, so the content follows the pointer.
    SetOffset(offset_ + (lastY_ - pointer.y));
    lastY_ = pointer.y;
  }
  if (in.pointerUp() || !in.pointerPressed()) dragging_ = false;
  if (over && in.wheel() != 0.0f) SetOffset(offset_ - in.wheel() * kWheelStep);
  // The content may have grown or shrunk since the last frame.
  SetOffset(offset_);
}

void UIScrollView::RemapCopiedReferences(const CopyMap& map) { map.Remap(content); }

// With padding 10, spacing 5 and children 100 and 50 high, the tops are at 10 and 115 and the
// height becomes 175. Skipped children take no spacing, and with none left the height is twice the
// padding.
void UIVerticalLayout::Arrange() {
  auto* own = gameObject().GetComponent<RectTransform>();
  float y = padding_;
  bool first = true;
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect || !object.activeSelf() || object.IsDestroyed()) continue;
    if (!first) y += spacing_;
    first = false;
    rect->SetAnchor({0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetPosition({0.0f, y});
    y += rect->size().y;
  }
  if (own) own->SetSize({own->size().x, y + padding_});
}

}  // namespace engine
