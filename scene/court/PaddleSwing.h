// How the player's drawn paddle moves through the character's strokes. The paddle that plays
// (its trigger box) stays where the drag put it; only its picture swings, turning about the
// handle that the character's hand holds: a forehand sweeps from the right across, a backhand
// from across the body out, the serve winds back and strikes, a super attack lifts it overhead
// and smashes it down. Pure functions of the character controller's state and clip time.
#pragma once

#include <string>

#include "engine/base/Math.h"

class PaddleSwing {
 public:
  PaddleSwing() = delete;

  struct Offset {
    engine::Vec3 move{0.0f};  // world units from the paddle's place
    engine::Vec3 turn{0.0f};  // Euler degrees about the handle
  };

  static Offset For(const std::string& state, double normalizedTime);
};
