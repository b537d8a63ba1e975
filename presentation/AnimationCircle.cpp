/*
 * Hands the spin to the tween system, so no per-frame code is needed here.
 */
#include "presentation/AnimationCircle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

void AnimationCircle::AnimeStart() {
  // An animationTime of -200 gives loops of -200 x -0.005 = 1 second.
  engine()
      .GetSystem<engine::TweenSystem>()
      ->RotateBy(transform(), {0.0f, 0.0f, kLoopDegrees}, animationTime * -0.005)
      .SetLoops(-1, engine::LoopType::Incremental)
      .SetIndependentUpdate(true);
}

void AnimationCircle::OnCompleted() {
  transform().SetLocalEulerAngles(engine::Vec3(0.0f));
  AnimeStart();
}
