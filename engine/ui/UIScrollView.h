// A scrolling list on a canvas: its object's RectTransform is the viewport, and `content` (a
// RectTransform anchored and pivoted at its top) slides up and down inside it, by a drag that
// starts in the viewport or by the mouse wheel over it, never past either end. Controls in the
// content take presses only inside the viewport (see UIButton). The canvas draws the content in
// full: whatever the scene puts after the scroll view (a header, a footer) covers what has
// slid out. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Rect.h"

namespace engine {

class RectTransform;

class UIScrollView : public Component {
 public:
  // Reference-canvas pixels per wheel notch.
  static constexpr float kWheelStep = 60.0f;

  RectTransform* content = nullptr;

  // How far the content has slid up (pixels), 0 at its top.
  float offset() const { return offset_; }
  void SetOffset(float pixels);
  // The largest offset: how much taller the content is than the viewport.
  float MaxOffset() const;
  Rect Viewport() const;

  void OnFrame() override;
  void OnDisable() override { dragging_ = false; }
  void RemapCopiedReferences(const CopyMap& map) override;

 private:
  float offset_ = 0.0f;
  bool dragging_ = false;
  float lastY_ = 0.0f;
};

// Stacks the active children that have a RectTransform from the top down, centred, `spacing`
// apart after `padding`, and makes this object's height fit them. Put it on a scroll view's
// content. Main thread only.
class UIVerticalLayout : public Component {
 public:
  explicit UIVerticalLayout(float spacing = 0.0f, float padding = 0.0f) : spacing_(spacing), padding_(padding) {}

  void Arrange();
  void OnFrame() override { Arrange(); }

 private:
  float spacing_;
  float padding_;
};

}  // namespace engine
