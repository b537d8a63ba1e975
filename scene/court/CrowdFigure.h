// A spectator drawn from boxes and a ball head, posed every frame from the animation controller
// on its own object: a seated fan claps, waves or cheers; a standing dancer sways, jumps or
// pumps its arms. The state's normalizedTime moves through the pose, so a dancer held at speed 0
// holds its pose. It faces the court (-z). Main thread only.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Color.h"
#include "engine/render/Drawable.h"
#include "scene/Palette.h"

class CrowdFigure : public engine::Drawable {
 public:
  struct Look {
    engine::Color shirt = Palette::kCrowdShirts[0];
    engine::Color skin = Palette::kSkins[0];
    engine::Color legs = Palette::kCrowdTrousers;
    bool seated = true;
  };

  // Arm angles (degrees forward-up about x and out to the side about z), a bounce of the body
  // and a sway to the side, in world units.
  struct Pose {
    float leftArmUp = 10.0f, leftArmOut = 10.0f;
    float rightArmUp = 10.0f, rightArmOut = 10.0f;
    float bounce = 0.0f;
    float sway = 0.0f;
  };

  CrowdFigure() = default;
  explicit CrowdFigure(Look look) : look_(look) {}

  static Pose PoseFor(const std::string& state, double normalizedTime);

  void Draw(engine::DrawList& list) const override;

 private:
  Look look_;
};
