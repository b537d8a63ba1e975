/*
 * Passes animation key frames on: three go straight to an injected collaborator, two raise a
 * callback list. The collaborators are bound as required because the forwarding calls use them
 * without a null check.
 */
#include "rally/BallFlyEvent.h"

#include "engine/di/Injector.h"
#include "players/CharacterAnimation.h"
#include "players/MoveAIPaddle.h"
#include "presentation/BallEffects.h"

void BallFlyEvent::Inject(engine::Injector& in) {
  in.Required(ballEffects, "ballEffects");
  in.Required(characterAnimation, "characterAnimation");
  in.Required(moveAIPaddle, "moveAIPaddle");
}

void BallFlyEvent::BallFly() { ballEffects->SetBallFly(); }
void BallFlyEvent::PlayerForhendAfterServe() { characterAnimation->Forhend(); }
void BallFlyEvent::AiForhendAfterServe() { moveAIPaddle->ForhendAi(); }
void BallFlyEvent::AfterPlayerServe() { afterPlayerServe.Raise(); }
void BallFlyEvent::AfterAIServe() { afterAIServe.Raise(); }
