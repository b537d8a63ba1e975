// The crowd beside the table: four seated fans each play a random seated animation, and at the
// end of every ball flight the two standing dancers get a short burst of their dance, so they
// dance in steps that follow the ball. Animation names come from the scene's lists. Main thread
// only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AnimatorController;
}

namespace Halvex {
class GameStateManager;
}

class DancerDanceLogic;

class FansDanceAnimation : public engine::Component {
 public:
  engine::AnimatorController* sitter1 = nullptr;
  engine::AnimatorController* sitter2 = nullptr;
  engine::AnimatorController* sitter3 = nullptr;
  engine::AnimatorController* sitter4 = nullptr;
  // Seated animations and dances to choose from; neither may be empty.
  std::vector<std::string> sitAnimation;
  std::vector<std::string> standAnimation;
  // Only the first elements are used: a burst's length (seconds) and playback speed.
  std::vector<float> animTimes{0.2f};
  std::vector<float> speedTimes{1.0f};
  Halvex::GameStateManager* gameStateManager = nullptr;
  DancerDanceLogic* dancerLogic1 = nullptr;
  DancerDanceLogic* dancerLogic2 = nullptr;
  // The burst last handed to the dancers.
  float animTime = 0.0f;
  float animSpeed = 0.0f;

  void OnCreate() override;
  void OnStart() override;

  void SetUpRandomSitAnimation();
  void DancerOne();
  void DancerTwo();
  void DancerThree();
  void DancerFive();
  void OnComplitPlay1NextRandomAnimation() { DancerOne(); }
  void OnComplitPlay2NextRandomAnimation() { DancerTwo(); }
  void OnComplitPlay3NextRandomAnimation() { DancerThree(); }
  void OnComplitPlay5NextRandomAnimation() { DancerFive(); }
  // A burst for each dancer; registered on the ball's end of every flight.
  void SetupAnimations();
  // The crowd does not react to winning or losing.
  void OnPlayerWin() {}
  void OnPlayerLost() {}

 private:
  void PlayRandomSit(engine::AnimatorController* sitter);
};
