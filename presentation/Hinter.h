// The player's landing hint: a sprite on the court that fades in when the player's shot bounces
// on the far side, at the x the paddle must reach for the ball's way back and the depth of its
// bounce on the player's side, and fades out when the player hits again. EnemyHinter derives
// from it. Every fade first kills the hint's running one, so the later request always wins.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace Halvex {
class GameStateManager;
}

class PathManager;

class Hinter : public engine::Component {
 public:
  static constexpr double kShowSeconds = 0.3;
  static constexpr double kHideSeconds = 0.1;

  Halvex::GameStateManager* gameStateManager = nullptr;
  PathManager* pathManager = nullptr;
  // The hint sprite; set by the scene.
  engine::SpriteRenderer* spriteRenderer = nullptr;
  // The id of the hint's fade tween.
  std::string animationID = "hinterAnimation";

  void Inject(engine::Injector& in) override;
  void OnStart() override { StartUp(); }

  virtual void StartAnimate();
  virtual void DisableAnimation();

 protected:
  // Registers the hint's show and hide on the rally's moments.
  virtual void StartUp();
  // Kills the running fade and fades to `alpha` under animationID.
  void FadeTo(float alpha, double seconds);
};
