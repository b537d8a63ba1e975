/*
 * Turns a ball destination into its configured flight time and flips two debug toggles, writing
 * straight into the GameData it points to.
 */
#include "rally/GameSettings.h"

#include "engine/core/GameObject.h"

float GameSettings::GetBallAnimationTime(DestinationTargets target) const {
  switch (target) {
    case DestinationTargets::AI: return gameData->toAI;
    case DestinationTargets::FromAIMiddle: return gameData->toFloorFromAi;
    case DestinationTargets::FromPlayerMiddle: return gameData->toFloorFromPlayer;
    case DestinationTargets::Player: return gameData->toPlayer;
    default: return 0.0f;
  }
}

void GameSettings::SetGodMode() {
  gameData->godMode = !gameData->godMode;
  // The indicator shows while god mode is off.
  if (godModeButton) godModeButton->SetActive(!gameData->godMode);
}

// A toggle despite its name: a second call switches the effects back on.
void GameSettings::OffSFX() {
  gameData->sfx = !gameData->sfx;
  if (sfxModeButton) sfxModeButton->SetActive(!gameData->sfx);
}
