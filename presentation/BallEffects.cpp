/*
 * Bursts and splashes come from two pools: Spawn returns a switched-off copy, the caller places it
 * and switches it on, and the copy's DestroyEffect switches it off again a second later, which
 * frees it for reuse. The sonic rings have their own fixed list, used in rotation and switched off
 * by their scale tween. OnStart fills all three stores, so play normally begins with copies at
 * hand.
 */
#include "presentation/BallEffects.h"

#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "presentation/DestroyEffect.h"

namespace {

// Copies made before play, more than a rally shows at once (each lasts a second), and room
// in each pool for more.
constexpr int kFirstCopies = 6;
constexpr std::size_t kPoolRoom = 16;

engine::TweenSystem& Tweens(const engine::Component& c) { return *c.engine().GetSystem<engine::TweenSystem>(); }

}  // namespace

void BallEffects::OnStart() {
  for (int i = 0; i < kFirstCopies; ++i) {
    if (notesEffect) AddCopy(*notesEffect, bursts_);
    if (blockEffect) AddCopy(*blockEffect, splashes_);
  }
  if (!spriteEffect) return;
  rings_.reserve(2 * kRings);  // a second smash may start while the rings of the first still grow
  for (int i = 0; i < 2 * kRings; ++i) rings_.push_back(&scene().Instantiate(spriteEffect->gameObject()));
}

// Takes the rings in turn: with six of them, calls 0 to 5 use each once and call 6 returns to the
// first. OnStart must have filled rings_, as its size is the divisor.
engine::GameObject& BallEffects::NextRing() {
  engine::GameObject& ring = *rings_[ringsShown_++ % rings_.size()];
  // Drops what the ring's earlier use left running; an old fade would go on lowering the alpha
  // reset below.
  Tweens(*this).Kill(ring);
  ring.SetActive(false);
  const engine::GameObject& original = spriteEffect->gameObject();
  ring.transform().SetLocalScale(original.transform().localScale());
  ring.GetComponent<engine::SpriteRenderer>()->SetColor(spriteEffect->color());
  return ring;
}

void BallEffects::PlayHitEffect() {
  ++calls_.hitEffect;
  Tweens(*this).Kill(animationName);
  RB_ASSERT(notesEffect != nullptr, "BallEffects.notesEffect not set on '" + gameObject().name() + "'");
  // The burst is placed while still inactive, so it never shows at its previous spot. Switching it
  // on runs DestroyEffect's OnEnable, which starts its one-second life.
  engine::GameObject& burst = Spawn(*notesEffect, bursts_);
  burst.transform().SetPosition(transform().position());
  burst.SetActive(true);
}

void BallEffects::PlayBlockEffect() {
  ++calls_.blockEffect;
  RB_ASSERT(blockEffect != nullptr, "BallEffects.blockEffect not set on '" + gameObject().name() + "'");
  const engine::Vec3 ball = transform().position();
  engine::GameObject& splash = Spawn(*blockEffect, splashes_);
  splash.transform().SetPosition({ball.x, kBlockEffectHeight, ball.z});
  splash.SetActive(true);
}

// The caller must switch the returned copy on before the next Spawn from the same pool, or the
// same copy is handed out twice.
engine::GameObject& BallEffects::Spawn(engine::GameObject& original, Pool& pool) {
  // Entries whose object is gone are removed first, so the loop below can follow each reference
  // without a check. The empty test must stay on the left of the ||, as the right side follows the
  // reference.
  std::erase_if(pool,
                [](const engine::WeakRef<DestroyEffect>& copy) { return !copy || copy->gameObject().IsDestroyed(); });
  for (const auto& lifetime : pool) {
    engine::GameObject& copy = lifetime->gameObject();
    if (copy.activeSelf()) continue;
    copy.transform().SetLocalScale(original.transform().localScale());
    RestartParticles(copy, original);
    return copy;
  }
  return AddCopy(original, pool);
}

void BallEffects::RestartParticles(engine::GameObject& copy, const engine::GameObject& original) {
  auto* particles = copy.GetComponent<engine::ParticleSystem>();
  if (const auto* fresh = original.GetComponent<engine::ParticleSystem>(); particles && fresh)
    particles->RestartLike(*fresh);
}

// Without a DestroyEffect nothing would switch the copy off, so such a copy is returned but not
// pooled.
engine::GameObject& BallEffects::AddCopy(engine::GameObject& original, Pool& pool) {
  engine::GameObject& copy = scene().Instantiate(original);
  RestartParticles(copy, original);  // makes the copy's room for particles now
  if (auto* lifetime = copy.GetComponent<DestroyEffect>()) {
    // Set while the copy is still inactive, before its lifetime can run out and destroy it.
    lifetime->keepForReuse = true;
    if (pool.capacity() == 0) pool.reserve(kPoolRoom);
    pool.emplace_back(lifetime);
  }
  return copy;
}

void BallEffects::OnPaddleHitEffect() {
  ++calls_.paddleHitEffect;
  RB_ASSERT(explosionEffect != nullptr, "BallEffects.explosionEffect not set on '" + gameObject().name() + "'");
  // Switching off first makes the next line a real enable even when the last explosion is still
  // active.
  explosionEffect->SetActive(false);
  explosionEffect->SetActive(true);
}

void BallEffects::PlaySuperShotSonicEffect() {
  ++calls_.superShotSonicEffect;
  StartRoutine(SonicRoutine());
}

// Rings start at about 0.1, 0.35 and 0.6 s, each where the ball is at that moment, and grow for 1
// s. The ball starts to shrink at about 0.85 s, while the later rings are still growing.
engine::Routine BallEffects::SonicRoutine() {
  RB_ASSERT(spriteEffect != nullptr, "BallEffects.spriteEffect not set on '" + gameObject().name() + "'");
  co_await engine::WaitSeconds(0.1);
  engine::TweenSystem& tweens = Tweens(*this);
  for (int ring = 0; ring < kRings; ++ring) {
    engine::GameObject& copy = NextRing();
    copy.transform().SetPosition(transform().position());
    copy.SetActive(true);
    auto* sprite = copy.GetComponent<engine::SpriteRenderer>();
    tweens.FadeTo(copy, *sprite, 0.0f, 1.0);
    tweens.ScaleTo(copy.transform(), 20.0f, 1.0).OnComplete([&copy] { copy.SetActive(false); });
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
