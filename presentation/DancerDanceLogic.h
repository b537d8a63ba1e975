// A standing dancer: it holds a random dance frozen and moves it on only during the bursts the
// crowd gives it at the end of every ball flight; once the dance has played through it picks
// another at random and holds that. Bursts are not merged: the first running burst to end stops
// the dancer. Sits next to the dancer's animation controller. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class AnimatorController;
}

class FansDanceAnimation;

class DancerDanceLogic : public engine::Component {
 public:
  // Supplies the dances; set by the scene.
  FansDanceAnimation* fansDanceAnimation = nullptr;
  engine::AnimatorController* dancerAnimator = nullptr;
  // The clip current right after the last dance was chosen.
  std::string currentClip;
  double currentClipLength = 0.0;
  int randomId = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  void ChooseNextRandomDance();
  // Moves the dance at `speed` for `time` seconds of game time.
  void ResetAnimation(float time, float speed);

 private:
  engine::Routine PlayALilBitOfAnimation(float time, float speed);
};
