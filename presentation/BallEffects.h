// The ball's own effects: the note burst where it arrives, the splash on the table at each
// bounce, the paddle explosion, the serve toss and the finishing smash's rings, after which the
// ball shrinks away. The flight logic decides when each plays; the templates are scene objects
// (inactive), copied for every burst and splash, which then fade and remove themselves.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class AnimatorController;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

class BallEffects : public engine::Component {
 public:
  // How often each entry point has been called since the component was created.
  struct Calls {
    int hitEffect = 0;
    int blockEffect = 0;
    int paddleHitEffect = 0;
    int superShotSonicEffect = 0;
    int ballFly = 0;
    int noteColor = 0;
  };

  // The height of the table splash, whatever the ball's height.
  static constexpr float kBlockEffectHeight = 1.2f;

  // Template of one sonic ring.
  engine::SpriteRenderer* spriteEffect = nullptr;
  // Tween id cleared before each note burst.
  std::string animationName = "HitAnimation";
  // The paddle explosion, restarted on each hit.
  engine::GameObject* explosionEffect = nullptr;
  // Templates of the note burst and of the bounce splash.
  engine::GameObject* notesEffect = nullptr;
  engine::GameObject* blockEffect = nullptr;
  // The note particles whose colour SetNoteColor sets.
  engine::ParticleSystem* particleSystem = nullptr;
  // The ball's controller, which plays the serve toss.
  engine::AnimatorController* ballAnimator = nullptr;

  // Note burst at the ball.
  void PlayHitEffect();
  // Bounce splash on the table under the ball.
  void PlayBlockEffect();
  // The paddle explosion, restarted on every hit.
  void OnPaddleHitEffect();
  // The finishing smash's rings, after which the ball shrinks away.
  void PlaySuperShotSonicEffect();
  // The serve toss.
  void SetBallFly();
  // Colours the note particles; an entry point for animation key frames.
  void SetNoteColor();

  const Calls& calls() const { return calls_; }

 private:
  engine::Routine SonicRoutine();

  Calls calls_;
};
