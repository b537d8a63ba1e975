// Marks the root of a UI: the elements under this object are laid out on a reference canvas
// of 540 x 960 pixels (portrait, top-left origin, y down), which the renderer scales to the
// screen. Canvases with a higher sort order are drawn later (on top). Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 540.0f;
  static constexpr float kReferenceHeight = 960.0f;

  explicit Canvas(int sortOrder = 0) : sortOrder_(sortOrder) {}

  int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

 private:
  int sortOrder_;
};

}  // namespace engine
