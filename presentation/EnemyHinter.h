// The opponent-side landing hint: it fades in at the player's hit, at the x where that shot will
// bounce on the opponent's side, and fades out at that bounce, the reverse of the player's
// hint. Its tween id carries its object's name, so several never share one. Main thread only.
#pragma once

#include "presentation/Hinter.h"

class EnemyHinter : public Hinter {
 public:
  void OnCreate() override;

  void StartAnimate() override;
  void DisableAnimation() override;

 protected:
  void StartUp() override;
};
