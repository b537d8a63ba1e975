// Builds the match scene's presentation: the ball's effect templates (note burst, bounce
// splash, paddle explosion, sonic ring), the arrival flashes, the two landing hints, the
// opponent's emote, the paint canvas and the sprite splashes, the animated crowd (four seated
// fans and two dancers in the stands), the spectrum bars and cubes, and the rally's sounds.
// The match scene builder calls it once the court exists. Main thread only.
#pragma once

#include "scene/builders/MatchSceneAssets.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class EffectsSceneBuilder {
 public:
  EffectsSceneBuilder() = delete;

  // The court's objects the effects hang on.
  struct Court {
    engine::GameObject* root;
    engine::GameObject* ball;
    engine::GameObject* paddle;
    engine::GameObject* opponent;
    // The object holding the music manager; the spectrum analyzer joins it.
    engine::GameObject* managers;
  };

  static void Build(engine::Scene& scene, const Court& court, const MatchSceneAssets& assets);
  // The seats of the stands' front tier the animated fans take.
  static const std::vector<int>& FanSeats();
};
