// The ball's shadow: a soft dark disc straight under the ball, on the table top while the ball
// is over the table and on the floor beyond it. It shrinks and fades as the ball rises, so the
// height of a flight reads at a glance. Put it on the ball (or a child of it): a spawned copy
// of the ball brings its own shadow. Drawn as a world picture, after the court's faces, so the
// table never cuts it. Main thread only.
#pragma once

#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/Texture.h"

class BallShadow : public engine::Drawable {
 public:
  static constexpr float kRadius = 0.7f;
  // Above this height over the surface below, the shadow is gone.
  static constexpr float kFadeHeight = 12.0f;

  // The surface height under (x, z), and the shadow's opacity for a ball at `height` over it.
  static float SurfaceUnder(float x, float z);
  static float OpacityAt(float height);

  void Draw(engine::DrawList& list) const override;

 private:
  static std::shared_ptr<const engine::Texture> SoftDisc();
};
