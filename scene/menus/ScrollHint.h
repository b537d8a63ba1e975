// Shows a "there is more" hint only while a scroll view has something to scroll to: with every
// entry in sight the hint would promise what is not there. Put it on an object that stays
// active; the hint is another object. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class UIScrollView;
}  // namespace engine

class ScrollHint : public engine::Component {
 public:
  // Set by the scene.
  engine::UIScrollView* scroll = nullptr;
  engine::GameObject* hint = nullptr;

  void OnLateFrame() override;
};
