// What the match scene is built from that lives outside it: the loaded tuning values and game
// configuration (both outlive every reload), the device's haptics, and the animation controller
// descriptions of the player, the opponent and the ball. The owner keeps it alive for as long
// as the scene may be (re)built.
#pragma once

#include <memory>

#include "engine/animation/AnimatorControllerData.h"

class GameConfig;

namespace engine {
class AudioClip;
class Haptics;
}  // namespace engine

namespace Halvex {
struct GameData;
}

struct MatchSceneAssets {
  Halvex::GameData* gameData = nullptr;
  // Its song list is the music manager's; bound as the scene's GameConfig.
  GameConfig* gameConfig = nullptr;
  engine::Haptics* haptics = nullptr;
  engine::AnimatorControllerData playerController;
  engine::AnimatorControllerData opponentController;
  engine::AnimatorControllerData ballController;
  // The crowd's seated fans and standing dancers.
  engine::AnimatorControllerData fanController;
  engine::AnimatorControllerData dancerController;
  // The rally's sounds: the racket stroke and the ball on the table.
  std::shared_ptr<const engine::AudioClip> strokeSound;
  std::shared_ptr<const engine::AudioClip> bounceSound;
};
