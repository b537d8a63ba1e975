// Builds the match scene: the court with its markers, the ball, the paddle, both players, the
// camera, the managers, the scoreboard, the progress displays and star effects, the tutorial and
// loading overlays and the touch surface over the play area, with every value the components
// leave to the scene, then declares the scene's injection bindings. Positions come from
// CourtLayout. Main thread only.
#pragma once

#include <string>

#include "scene/builders/MatchSceneAssets.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

class MatchSceneBuilder {
 public:
  MatchSceneBuilder() = delete;

  static inline const std::string kSceneName = "match";

  // Registers the scene under kSceneName; `assets` must outlive every load of it.
  static void Register(engine::Engine& engine, const MatchSceneAssets& assets);
  static void Build(engine::Scene& scene, const MatchSceneAssets& assets);
};
