// A screen over the match (the result screen) keeps an overlay of the match
// out of sight while it shows: the tutorial's "Hold and drag" would show faintly through the
// screen's veil. Only the overlay's visibility changes; whatever holds the game stays as it is.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class ScreenCover : public engine::Component {
 public:
  // Set by the scene.
  engine::GameObject* covered = nullptr;

  void OnEnable() override { Hide(); }
  // The overlay may be shown again while the screen is up (a failure shows it).
  void OnLateFrame() override { Hide(); }

 private:
  void Hide();
};
