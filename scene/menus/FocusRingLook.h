// Keeps the focus ring's four edges along the sides of its element as MenuFocus resizes it:
// the top and bottom edges as wide as the element, the left and right ones as tall. Main thread
// only.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

class FocusRingLook : public engine::Component {
 public:
  // Set by the scene.
  std::vector<engine::RectTransform*> acrossEdges;
  std::vector<engine::RectTransform*> downEdges;

  void OnLateFrame() override;
};
