/*
 * Game callbacks choose a reason, AnimateEmotikon picks a random sprite for it and grows it in,
 * and a delayed HideEmoji shrinks it away. The emoShowing flag spans that whole course and keeps a
 * second emote from starting over the first.
 */
#include "presentation/EmotikonAnimation.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "match/GameStateManager.h"

void EmotikonAnimation::OnCreate() { gameStateManager = scene().FindFirst<Halvex::GameStateManager>(); }

void EmotikonAnimation::OnStart() {
  RB_ASSERT(spriteRenderer != nullptr && aiOb != nullptr,
            "EmotikonAnimation.spriteRenderer and aiOb must be set on '" + gameObject().name() + "'");
  if (!gameStateManager) return;
  gameStateManager->OnAIHitInvoke([this] { OnAIHit(); });
  gameStateManager->OnGameFinish([this] { OnFinish(); });
}

void EmotikonAnimation::OnFrame() {
  if (emoShowing) spriteRenderer->transform().SetEulerAngles(engine::Vec3(0.0f));
  if (input().GetKeyDown(engine::Key::E)) OnFinish();
}

void EmotikonAnimation::OnAIHit() {
  if (emoShowing) return;
  if (GetChance(kFunnyChance)) AnimateEmotikon(EmoReason::Funny);
}

void EmotikonAnimation::OnFinish() {
  // Must come before AnimateEmotikon, which schedules a hide of its own that would otherwise be
  // cancelled too.
  CancelInvokes();
  if (!emoShowing) AnimateEmotikon(EmoReason::Sad);
}

void EmotikonAnimation::AnimateEmotikon(EmoReason reason) {
  emoShowing = true;
  const std::vector<engine::Sprite>* sprites = nullptr;
  switch (reason) {
    case EmoReason::Taunt: sprites = &taunt; break;
    case EmoReason::Funny: sprites = &funny; break;
    case EmoReason::Sad: sprites = &sad; break;
  }
  if (sprites) {
    RB_ASSERT(!sprites->empty(), "EmotikonAnimation on '" + gameObject().name() + "' has no sprites for a reason");
    const int pick = engine().random().Range(0, static_cast<int>(sprites->size()));
    spriteRenderer->SetSprite((*sprites)[static_cast<std::size_t>(pick)]);
  }
  const engine::Vec3 carrier = aiOb->localScale();
  // Dividing by the carrier's scale cancels it out: emojiScale 1 on a carrier scaled by 2 gives a
  // local scale of 0.5, shown as 1. The carrier's x and y scale must not be zero.
  const engine::Vec3 target(emojiScale / carrier.x, emojiScale / carrier.y, 0.0f);
  auto& tweens = *engine().GetSystem<engine::TweenSystem>();
  engine::Transform& emote = spriteRenderer->transform();
  tweens.ScaleTo(emote, 0.0f, 0.0);
  tweens.ScaleTo(emote, target, kGrowSeconds).SetEase(engine::Ease::InOutElastic);
  // Counted from the start of the growth, so with 1.5 s the emote stands at full size for about
  // 1.1 s.
  Invoke(&EmotikonAnimation::HideEmoji, emojiHideTime);
}

void EmotikonAnimation::HideEmoji() {
  auto& tweens = *engine().GetSystem<engine::TweenSystem>();
  tweens.ScaleTo(spriteRenderer->transform(), 0.0f, kGrowSeconds)
      .SetEase(engine::Ease::InOutElastic)
      .OnComplete([this] { emoShowing = false; });
}

// A chance of 10 passes for rolls of 90 and above.
bool EmotikonAnimation::GetChance(float chance) { return engine().random().Range(0.0f, 100.0f) >= 100.0f - chance; }
