/*
 * Subscribes to the onset event once, at start, and answers each onset with a scale tween known by
 * a fixed id.
 */
#include "presentation/DebugController.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UIImage.h"
#include "music/RhythmizationManager.h"

void DebugController::OnStart() {
  RB_ASSERT(rhythmizationManager && debugImage,
            "DebugController on '" + gameObject().name() + "' needs its rhythm walk and debug image");
  rhythmizationManager->onsetInvokeAction.Subscribe(this, &DebugController::AnimateDebugImage);
}

void DebugController::AnimateDebugImage() {
  auto& tweens = *engine().GetSystem<engine::TweenSystem>();
  // Onsets can come closer together than the 1 s shrink; without this, the old tween and the new
  // one would both drive the scale.
  tweens.Kill("DebugImage");
  engine::Transform& image = debugImage->transform();
  image.SetLocalScale({2.0f, 2.0f, 0.0f});
  tweens.ScaleTo(image, engine::Vec3(1.0f, 1.0f, 0.0f), 1.0).SetId("DebugImage");
}
