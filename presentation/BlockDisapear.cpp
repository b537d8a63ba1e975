#include "presentation/BlockDisapear.h"

#include "engine/base/Assert.h"
#include "engine/core/CopyMap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"

void BlockDisapear::OnEnable() {
  if (!started_) return;  // the first time, OnStart fades
  engine().GetSystem<engine::TweenSystem>()->Kill(gameObject());
  meshRenderer->material().SetColor(kTintColor, firstTint_);
  // A fresh copy starts fading when it is first active, on the frame after it was switched on:
  // a copy used again waits the same frame, so the two fade alike.
  StartRoutine(Fade(true));
}

void BlockDisapear::RemapCopiedReferences(const engine::CopyMap& map) { map.Remap(meshRenderer); }

void BlockDisapear::OnStart() {
  if (!meshRenderer) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  RB_ASSERT(meshRenderer != nullptr, "BlockDisapear.meshRenderer not set on '" + gameObject().name() + "'");
  started_ = true;
  firstTint_ = meshRenderer->material().GetColor(kTintColor);
  StartRoutine(Fade(false));
}

engine::Routine BlockDisapear::Fade(bool afterAFrame) {
  if (afterAFrame) co_await engine::NextFrame();
  auto& tweens = *engine().GetSystem<engine::TweenSystem>();
  engine::Material& material = meshRenderer->material();
  tweens.FadeTo(gameObject(), material, kTintColor, 0.1f, 0.1);
  co_await engine::WaitSeconds(0.1);
  tweens.FadeTo(gameObject(), material, kTintColor, 0.0f, 1.0);
}
