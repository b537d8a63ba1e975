// Leaves a flat sprite splash of random colour and size on the court where the ball lands at
// either end of the table; each new splash draws over the older ones, and they stay until the
// scene reloads. The copies are made before play, kSplashRoom of each template; past that many
// of one template in a match, its oldest splash moves to the new landing. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "rally/DestinationTargets.h"

namespace engine {
class GameObject;
}

namespace Halvex {
class SpawnManager;
}

class SpritePaintingManager : public engine::Component {
 public:
  static constexpr float kMinSize = 2.5f;
  static constexpr float kMaxSize = 3.5f;
  static constexpr std::size_t kSplashRoom = 96;

  // Templates of the splash sprites (objects with a SpriteRenderer); at least one.
  std::vector<engine::GameObject*> splashTextures;
  Halvex::SpawnManager* spawnManager = nullptr;
  // Splashes placed so far; the newest one's drawing order.
  int imageId = 0;

  void Inject(engine::Injector& in) override;
  void OnStart() override;

  void PaintSplash(engine::Vec3 point, DestinationTargets target);

 private:
  // The next copy of template `pick` to place: a fresh one, or its oldest.
  engine::GameObject& NextSplash(std::size_t pick);

  std::vector<std::vector<engine::GameObject*>> copies_;  // per template, made in OnStart
  std::vector<std::size_t> placed_;                         // per template, copies placed so far
};
