/*
 * The animator's speed is the switch between holding and dancing: choosing a dance sets it to 0,
 * and a burst raises it for a while. OnFrame watches the playback position, which moves on only
 * during bursts, to see when a new dance is due.
 */
#include "presentation/DancerDanceLogic.h"

#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Random.h"
#include "presentation/FansDanceAnimation.h"

void DancerDanceLogic::OnCreate() { dancerAnimator = gameObject().GetComponent<engine::AnimatorController>(); }

void DancerDanceLogic::OnStart() {
  RB_ASSERT(dancerAnimator != nullptr && fansDanceAnimation != nullptr,
            "DancerDanceLogic on '" + gameObject().name() + "' needs its controller and the crowd");
  ChooseNextRandomDance();
}

void DancerDanceLogic::ChooseNextRandomDance() {
  const auto& dances = fansDanceAnimation->standAnimation;
  RB_ASSERT(!dances.empty(), "FansDanceAnimation.standAnimation is empty");
  randomId = engine().random().Range(0, static_cast<int>(dances.size()));
  dancerAnimator->Play(dances[static_cast<std::size_t>(randomId)]);
  currentClip = dancerAnimator->currentClip();
  currentClipLength = dancerAnimator->currentClipLength();
  // A dance chosen in the middle of a burst is therefore held at once, and the rest of that burst
  // does not move it.
  dancerAnimator->SetSpeed(0.0);
}

void DancerDanceLogic::ResetAnimation(float time, float speed) { StartRoutine(PlayALilBitOfAnimation(time, speed)); }

engine::Routine DancerDanceLogic::PlayALilBitOfAnimation(float time, float speed) {
  dancerAnimator->SetSpeed(speed);
  co_await engine::WaitSeconds(time);
  dancerAnimator->SetSpeed(0.0);
}

void DancerDanceLogic::OnFrame() {
  const double length = currentClipLength;
  // For a 4 s clip, normalized time 0.5 gives 2 and the dance stays; 1.0 gives 4 and the next is
  // chosen.
  if (length * dancerAnimator->normalizedTime() >= length) ChooseNextRandomDance();
}
