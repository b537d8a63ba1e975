#include "presentation/BallEffects.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"

namespace {

engine::TweenSystem& Tweens(const engine::Component& c) { return *c.engine().GetSystem<engine::TweenSystem>(); }

}  // namespace

void BallEffects::PlayHitEffect() {
  ++calls_.hitEffect;
  Tweens(*this).Kill(animationName);
  RB_ASSERT(notesEffect != nullptr, "BallEffects.notesEffect not set on '" + gameObject().name() + "'");
  engine::GameObject& burst = scene().Instantiate(*notesEffect);
  burst.transform().SetPosition(transform().position());
  burst.SetActive(true);
}

void BallEffects::PlayBlockEffect() {
  ++calls_.blockEffect;
  RB_ASSERT(blockEffect != nullptr, "BallEffects.blockEffect not set on '" + gameObject().name() + "'");
  const engine::Vec3 ball = transform().position();
  engine::GameObject& splash = scene().Instantiate(*blockEffect);
  splash.transform().SetPosition({ball.x, kBlockEffectHeight, ball.z});
  splash.SetActive(true);
}

void BallEffects::OnPaddleHitEffect() {
  ++calls_.paddleHitEffect;
  RB_ASSERT(explosionEffect != nullptr, "BallEffects.explosionEffect not set on '" + gameObject().name() + "'");
  explosionEffect->SetActive(false);
  explosionEffect->SetActive(true);
}

void BallEffects::PlaySuperShotSonicEffect() {
  ++calls_.superShotSonicEffect;
  StartRoutine(SonicRoutine());
}

engine::Routine BallEffects::SonicRoutine() {
  RB_ASSERT(spriteEffect != nullptr, "BallEffects.spriteEffect not set on '" + gameObject().name() + "'");
  co_await engine::WaitSeconds(0.1);
  engine::TweenSystem& tweens = Tweens(*this);
  for (int ring = 0; ring < 3; ++ring) {
    engine::GameObject& copy = scene().Instantiate(spriteEffect->gameObject());
    copy.transform().SetPosition(transform().position());
    copy.SetActive(true);
    auto* sprite = copy.GetComponent<engine::SpriteRenderer>();
    tweens.FadeTo(copy, *sprite, 0.0f, 1.0);
    engine::Scene* s = &scene();
    tweens.ScaleTo(copy.transform(), 20.0f, 1.0).OnComplete([s, &copy] { s->Destroy(copy); });
    co_await engine::WaitSeconds(0.25);
  }
  tweens.ScaleTo(transform(), 0.0f, 1.0);
}

void BallEffects::SetBallFly() {
  ++calls_.ballFly;
  RB_ASSERT(ballAnimator != nullptr, "BallEffects.ballAnimator not set on '" + gameObject().name() + "'");
  ballAnimator->SetEnabled(false);
  ballAnimator->SetEnabled(true);
  ballAnimator->Play("Serveanim");
}

void BallEffects::SetNoteColor() {
  ++calls_.noteColor;
  // The components are far above 1; the particles clamp them to opaque yellow.
  if (particleSystem) particleSystem->SetStartColor(engine::Color(255.0f, 255.0f, 0.0f, 255.0f));
}
