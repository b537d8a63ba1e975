// The scene's front to the tuning values: reads them for every other component, maps a ball
// destination to its minimum flight time, and flips the debug toggles.
#pragma once

#include "rally/DestinationTargets.h"
#include "rally/GameData.h"
#include "rally/Singleton.h"

namespace engine {
class GameObject;
}

class GameSettings : public Singleton<GameSettings> {
 public:
  Halvex::GameData* gameData = nullptr;
  engine::GameObject* godModeButton = nullptr;
  engine::GameObject* sfxModeButton = nullptr;

  float GetPaddleSensitivity() const { return gameData->paddleSensitivity; }
  float GetPaddleMoveRange() const { return gameData->paddleRange; }
  float GetBallHitRange() const { return gameData->ballHitXRange; }
  float GetMusicDelayAtStart() const { return gameData->musicDelayAtStart; }
  float GetServeDelay() const { return gameData->serveDelay; }
  bool IfUseZephraBin() const { return gameData->useZepBinTimesteps; }
  bool GetGodMode() const { return gameData->godMode; }
  float GetBallAnimationTime(DestinationTargets target) const;
  void UseZephra() { gameData->useZepBinTimesteps = true; }
  void UseOnsetTrack() { gameData->useZepBinTimesteps = false; }
  void SetGodMode();
  void OffSFX();
};
