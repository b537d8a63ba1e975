// The player's paddle as it is seen from behind: a round red blade standing upright toward the
// table, with a dark rim and a wooden handle below it. Drawn at its object's transform, so it
// follows the drag; given the character's controller it also swings through the strokes about
// its handle (PaddleSwing), where the character's hand holds it. Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Drawable.h"
#include "scene/Palette.h"

namespace engine {
class AnimatorController;
}

class PaddleVisual : public engine::Drawable {
 public:
  // World units across the blade.
  static constexpr float kBladeSize = 2.3f;
  // The middle of the handle, where the hand holds it, from the blade's centre.
  static constexpr engine::Vec3 kGrip{0.0f, -0.75f * kBladeSize, 0.05f};

  PaddleVisual() = default;
  explicit PaddleVisual(const engine::Color& rubber) : rubber_(rubber) {}

  // The controller whose strokes swing the paddle; none: it stays as the drag put it.
  void SwingWith(const engine::AnimatorController* character) { character_ = character; }
  // The middle of the handle in the world, as drawn this frame.
  engine::Vec3 HandlePosition() const;
  void Draw(engine::DrawList& list) const override;

 private:
  engine::Mat4 Pose() const;

  engine::Color rubber_ = Palette::kPaddleRed;
  const engine::AnimatorController* character_ = nullptr;
};
