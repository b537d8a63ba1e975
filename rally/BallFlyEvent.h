// Entry points the serve animations call at their key frames (no code calls them): the ball's
// toss, the forehands that follow each serve, and the two serve lists that listeners register on
// through the game state manager. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/CallbackList.h"

class BallEffects;
class CharacterAnimation;
class MoveAIPaddle;

class BallFlyEvent : public engine::Component {
 public:
  BallEffects* ballEffects = nullptr;
  CharacterAnimation* characterAnimation = nullptr;
  MoveAIPaddle* moveAIPaddle = nullptr;
  engine::CallbackList<> afterPlayerServe;
  engine::CallbackList<> afterAIServe;

  void Inject(engine::Injector& in) override;

  // The serve toss of the ball.
  void BallFly();
  void PlayerForhendAfterServe();
  void AiForhendAfterServe();
  // Raise afterPlayerServe / afterAIServe.
  void AfterPlayerServe();
  void AfterAIServe();
};
