// A paint splash's picture lying on the floor: wherever and however large its splash object is
// put (at the ball's landing, above the floor), the picture lies just on the floor under it
// (at the player's end, on the floor in sight just in front of the table),
// and sorts with the meshes at its end of the court, where the newest splash of that end
// draws over the older ones. Main thread only.
#pragma once

#include "engine/core/Component.h"

class FloorSplash : public engine::Component {
 public:
  // How far above the floor the picture lies, so the floor never shows through it.
  static constexpr float kLift = 0.02f;
  // The camera sees the floor at the player's end from about z = 1.4 to the table's edge: a
  // splash of a landing at the paddle lies on that strip, not out of sight under the player.
  static constexpr float kNearestZ = 2.6f;

  void OnLateFrame() override;
};
