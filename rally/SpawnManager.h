// Chains the ball's flights, each one landing on an onset of the song. Declared here with the
// operations the match flow and the rhythm walk call; the flight chain comes with the rally's
// own work.
#pragma once

#include "engine/core/Component.h"
#include "rally/DestinationTargets.h"

namespace Halvex {

class SpawnManager : public engine::Component {
 public:
  using DestinationTargets = ::DestinationTargets;

  // Starts the next flight; the argument carries nothing.
  virtual void ManageObjectsOnBeat(float spawnerId);
  // Destroys everything in the trash container.
  virtual void ClearAllTheBalls();
  // After a continue: the ball in flight counts as touched by the paddle.
  virtual void OnGameReset();
};

}  // namespace Halvex
