// A row of star icons: lights the first n of them. Used by the result screen and by every song
// panel of the catalog. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class StarsController : public engine::Component {
 public:
  // Entry i is the (i+1)-th star; set by the scene, at least three.
  std::vector<engine::GameObject*> activableStars;

  // Activates the first `stars` icons and never switches one off, so a smaller count after a
  // larger one leaves the larger number lit. 0 or less changes nothing.
  void UpdateStarsView(int stars);
  // A copied panel lights its own stars.
  void RemapCopiedReferences(const engine::CopyMap& map) override;
};
