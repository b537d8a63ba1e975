// The ball's own effects: the note burst where it arrives, the splash on the table at each
// bounce, the paddle explosion, the serve toss and the finishing smash's rings, after which the
// ball shrinks away. The flight logic decides when each plays; the templates are scene objects
// (inactive), copied for bursts and splashes, which then fade and switch themselves off; a
// copy that has switched off is used again for the next one, so a rally makes no new objects
// once it has as many as are ever seen at once.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

class DestroyEffect;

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
  // Sonic rings of the finishing smash.
  static constexpr int kRings = 3;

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

  // Makes the first copies of the burst and splash templates before play.
  void OnStart() override;

 private:
  // A copy of `original` ready to be placed and switched on: one of `pool` that has finished,
  // made like new, or else a new copy, kept in `pool`.
  // Each copy is known by the component that switches it off.
  using Pool = std::vector<engine::WeakRef<DestroyEffect>>;
  engine::GameObject& Spawn(engine::GameObject& original, Pool& pool);
  // A new copy of `original`, inactive like it, kept in `pool`.
  engine::GameObject& AddCopy(engine::GameObject& original, Pool& pool);
  static void RestartParticles(engine::GameObject& copy, const engine::GameObject& original);
  // The next sonic ring, switched off and made like the template.
  engine::GameObject& NextRing();
  engine::Routine SonicRoutine();

  Pool bursts_;
  Pool splashes_;
  // Copies of the sonic ring, made before play and used in turn.
  std::vector<engine::GameObject*> rings_;
  std::size_t ringsShown_ = 0;

  Calls calls_;
};
