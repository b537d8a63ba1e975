// What the match scene is built from that lives outside it: the loaded tuning values and game
// configuration (both outlive every reload), the device's haptics, and the animation controller
// descriptions of the player, the opponent and the ball. The owner keeps it alive for as long
// as the scene may be (re)built.
#pragma once

#include "engine/animation/AnimatorControllerData.h"

class GameConfig;

namespace engine {
class Haptics;
}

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
};
