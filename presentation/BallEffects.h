// The ball's own effects: the note burst where it arrives, the splash at each bounce, the paddle
// explosion, the serve toss and the finishing smash's rings. The flight logic decides when each
// plays. For now every entry point only counts its calls, so the rally can be followed and
// checked before the effects themselves are drawn. Main thread only.
#pragma once

#include "engine/core/Component.h"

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
  Calls calls_;
};
