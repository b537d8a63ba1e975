// Encouragement during a song: an effect on the ball switches on at 40 % of the song and one on
// the player at 70 %, each once per play-through. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class PlayerFeedback : public engine::Component {
 public:
  static constexpr float kBallEffectAt = 0.4f;
  static constexpr float kPlayerEffectAt = 0.7f;

  // Inactive until their progress; set by the scene.
  engine::GameObject* ballEffects = nullptr;
  engine::GameObject* playerEffects = nullptr;
  bool effect1 = false;
  bool effect2 = false;

  void OnEnable() override;
  void OnDisable() override;

  // One report can switch on both effects.
  void OnGameProgress(float progress);
};
