/*
 * Seats four fans in randomly chosen animations at start and restarts both dancers' bursts each
 * time the ball effect fires. OnCreate looks up the game state manager, and OnStart needs it to
 * register SetupAnimations, so a scene without one fails the assert there. Later seated picks come
 * through the four Dancer methods, which all end in PlayRandomSit.
 */
#include "presentation/FansDanceAnimation.h"

#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/base/Random.h"
#include "match/GameStateManager.h"
#include "presentation/DancerDanceLogic.h"

void FansDanceAnimation::OnCreate() { gameStateManager = scene().FindFirst<Halvex::GameStateManager>(); }

void FansDanceAnimation::OnStart() {
  SetUpRandomSitAnimation();
  RB_ASSERT(gameStateManager != nullptr,
            "FansDanceAnimation on '" + gameObject().name() + "' found no GameStateManager");
  gameStateManager->OnBallEffect([this] { SetupAnimations(); });
}

void FansDanceAnimation::SetUpRandomSitAnimation() {
  DancerOne();
  DancerTwo();
  DancerThree();
  DancerFive();
}

void FansDanceAnimation::PlayRandomSit(engine::AnimatorController* sitter) {
  RB_ASSERT(sitter != nullptr && !sitAnimation.empty(),
            "FansDanceAnimation on '" + gameObject().name() + "' needs its four sitters and seated animations");
  // The upper bound is excluded: with three names the pick is 0, 1 or 2, and the same one may come
  // up twice running.
  const int pick = engine().random().Range(0, static_cast<int>(sitAnimation.size()));
  sitter->Play(sitAnimation[static_cast<std::size_t>(pick)]);
}

void FansDanceAnimation::DancerOne() { PlayRandomSit(sitter2); }
void FansDanceAnimation::DancerTwo() { PlayRandomSit(sitter3); }
void FansDanceAnimation::DancerThree() { PlayRandomSit(sitter4); }
void FansDanceAnimation::DancerFive() { PlayRandomSit(sitter1); }

void FansDanceAnimation::SetupAnimations() {
  RB_ASSERT(!animTimes.empty() && !speedTimes.empty() && dancerLogic1 && dancerLogic2,
            "FansDanceAnimation on '" + gameObject().name() + "' needs its dancers, burst length and speed");
  // The lists are read again for each burst, so changed values take effect the next time the
  // callback runs.
  animTime = animTimes[0];
  animSpeed = speedTimes[0];
  dancerLogic1->ResetAnimation(animTime, animSpeed);
  dancerLogic2->ResetAnimation(animTime, animSpeed);
}
