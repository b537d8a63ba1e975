#include "presentation/BlockDisapear.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"

void BlockDisapear::OnEnable() {
  if (!started_) return;  // the first time, OnStart fades
  engine().GetSystem<engine::TweenSystem>()->Kill(gameObject());
  meshRenderer->material().SetColor(kTintColor, firstTint_);
  StartRoutine(Fade());
}

void BlockDisapear::OnStart() {
  if (!meshRenderer) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  RB_ASSERT(meshRenderer != nullptr, "BlockDisapear.meshRenderer not set on '" + gameObject().name() + "'");
  started_ = true;
  firstTint_ = meshRenderer->material().GetColor(kTintColor);
  StartRoutine(Fade());
}

engine::Routine BlockDisapear::Fade() {
  auto& tweens = *engine().GetSystem<engine::TweenSystem>();
  engine::Material& material = meshRenderer->material();
  tweens.FadeTo(gameObject(), material, kTintColor, 0.1f, 0.1);
  co_await engine::WaitSeconds(0.1);
  tweens.FadeTo(gameObject(), material, kTintColor, 0.0f, 1.0);
}
