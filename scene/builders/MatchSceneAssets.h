// What the match scene is built from that lives outside it: the loaded tuning values and game
// configuration (both outlive every reload), the device's haptics, and the animation controller
// descriptions of the player, the opponent and the ball. The owner keeps it alive for as long
// as the scene may be (re)built.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/AnimatorControllerData.h"

class Ads;
class AnalyticsManager;
class GameConfig;

namespace engine {
class Application;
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
  // The run's services (null or empty: none, with a warning at every scene load) and the
  // device's screen settings (null: left as they are).
  Ads* adsProvider = nullptr;
  std::vector<AnalyticsManager*> analytics;
  engine::Application* application = nullptr;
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
