// The ball's flight: flies to a destination in a given time and, on arrival, raises the rally's
// hit events. Declared here with the callback lists that listeners register on through the game
// state manager; the flight itself comes with the ball's own work.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "rally/DestinationTargets.h"

class ObjectLogic : public engine::Component {
 public:
  std::vector<std::function<void()>> onPlayerHit;
  std::vector<std::function<void()>> onAIHit;
  std::vector<std::function<void()>> onFromPlayerFloorHit;
  std::vector<std::function<void()>> onFromAIFloorHit;
  // The current flight's arrival callback, raised first at every arrival with the target just
  // reached; every new flight replaces the whole list.
  std::vector<std::function<void(DestinationTargets)>> onPatchCompleteInvoke;
  // Every arrival, whatever the destination.
  std::vector<std::function<void()>> onBallBounce;
};
