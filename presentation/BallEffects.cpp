#include "presentation/BallEffects.h"

void BallEffects::PlayHitEffect() { ++calls_.hitEffect; }
void BallEffects::PlayBlockEffect() { ++calls_.blockEffect; }
void BallEffects::OnPaddleHitEffect() { ++calls_.paddleHitEffect; }
void BallEffects::PlaySuperShotSonicEffect() { ++calls_.superShotSonicEffect; }
void BallEffects::SetBallFly() { ++calls_.ballFly; }
void BallEffects::SetNoteColor() { ++calls_.noteColor; }
