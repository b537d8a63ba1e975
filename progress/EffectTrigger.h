// The three star particle effects of a match, switched on as each star is reached.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class EffectTrigger : public engine::Component {
 public:
  // Set by the scene; all three are switched off when the component first becomes active.
  engine::GameObject* firstStarParticle = nullptr;
  engine::GameObject* secoundStarParticle = nullptr;
  engine::GameObject* thirdStarParticle = nullptr;

  void OnStart() override;

  void FirstStarEffect();
  void SecoundStarEffect();
  void ThirdStarEffect();
};
