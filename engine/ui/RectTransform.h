// Where a UI element sits on the canvas. Its pivot (0..1 across its own rectangle, from the
// top-left) is placed `position` pixels away from its anchor (0..1 across the parent's
// rectangle: the nearest ancestor object with a RectTransform, else the whole 540 x 960
// reference canvas). No stretching: the size is always `size` pixels. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Rect.h"

namespace engine {

class RectTransform : public Component {
 public:
  explicit RectTransform(const Vec2& anchor = Vec2(0.5f), const Vec2& position = Vec2(0.0f),
                         const Vec2& size = Vec2(100.0f), const Vec2& pivot = Vec2(0.5f))
      : anchor_(anchor), position_(position), size_(size), pivot_(pivot) {}

  const Vec2& anchor() const { return anchor_; }
  void SetAnchor(const Vec2& anchor) { anchor_ = anchor; }
  // Pixels from the anchor to the pivot, y down.
  const Vec2& position() const { return position_; }
  void SetPosition(const Vec2& pixels) { position_ = pixels; }
  const Vec2& size() const { return size_; }
  void SetSize(const Vec2& pixels) { size_ = pixels; }
  const Vec2& pivot() const { return pivot_; }
  void SetPivot(const Vec2& pivot) { pivot_ = pivot; }

  // The element's rectangle in reference-canvas pixels.
  Rect canvasRect() const;

 private:
  Vec2 anchor_;
  Vec2 position_;
  Vec2 size_;
  Vec2 pivot_;
};

}  // namespace engine
