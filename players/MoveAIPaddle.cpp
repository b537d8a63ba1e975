/*
 * Drives the opponent from two rally events and one per-frame step. The player's hit starts a
 * sideways tween, and the bounce that follows schedules a stroke whose side depends on savedXPos.
 * RunAnimation derives the run flags from how far the object really moved since the last frame, so
 * it needs no word from the tween. Moves share the id animationMoveId, which lets a new move or
 * the win stop the one under way.
 */
#include "players/MoveAIPaddle.h"

#include <cmath>

#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "match/GameStateManager.h"
#include "rally/GlobalInfo.h"
#include "players/StrokeTiming.h"
#include "rally/SpawnManager.h"
#include "services/GlobalInfos.h"

namespace {

std::string On(const engine::Component& c) { return " on '" + c.gameObject().name() + "'"; }

}  // namespace

void MoveAIPaddle::OnCreate() {
  if (!animator) animator = gameObject().GetComponent<engine::AnimatorController>();
  gameStateManager = scene().FindFirst<Halvex::GameStateManager>();
  spawnManager = scene().FindFirst<Halvex::SpawnManager>();
}

void MoveAIPaddle::OnStart() {
  RB_ASSERT(animator != nullptr, "MoveAIPaddle.animator not set" + On(*this));
  gamefinsh = false;
  // Without a game state manager nothing is subscribed, so the spawn manager is not needed; the
  // run animation still works.
  if (!gameStateManager) return;
  RB_ASSERT(spawnManager != nullptr, "MoveAIPaddle.spawnManager: no active SpawnManager in the scene" + On(*this));
  gameStateManager->OnFloorFromPlayerHitInvoke([this] { AIStrikeRandomAnimation(); });
  gameStateManager->OnPlayerHitInvoke([this] { MoveAIAnimationToHitBall(); });
}

void MoveAIPaddle::OnFrame() {
  if (input().GetKeyDown(engine::Key::T)) AIStarServe();
  RunAnimation();
}

void MoveAIPaddle::RunAnimation() {
  engine::AnimatorController& a = Animator();
  const float x = transform().position().x;
  const float v = 0.2f * x;
  // Truncating toward zero keeps the sign: x = 7 gives 1.4 and so 0.4, while x = -7 gives -0.4.
  xValue = v - std::trunc(v);
  // Distance since the previous frame, not a speed per second. A falling x counts as running
  // right, and "Speed" carries the step's sign; standing still leaves its last value.
  const float step = x - savedXPos;
  if (step < 0.0f) {
    a.SetBool("RunRightAI", true);
    a.SetBool("RunLeftAI", false);
    a.SetFloat("Speed", step * 10.0f);
  } else if (step > 0.0f) {
    a.SetBool("RunLeftAI", true);
    a.SetBool("RunRightAI", false);
    a.SetFloat("Speed", step * 10.0f);
  } else {
    a.SetBool("RunLeftAI", false);
    a.SetBool("RunRightAI", false);
  }
  // Stored after the step is taken, since storing it earlier would make every step 0.
  // AIStrikeRandomAnimation reads it too.
  savedXPos = x;
  a.SetFloat("ValX", xValue);
}

void MoveAIPaddle::MoveAIAnimationToHitBall() {
  // A stroke that has not played yet belongs to the ball that just left the opponent.
  CancelInvokes();
  Tweens().Kill(animationMoveId);
  // Tested after the cancelling, so a hit reported after the win still clears pending strokes and
  // moves but starts no new run.
  if (gamefinsh) return;
  // The waypoints have just drawn the opponent's x for this exchange, and the flight to the
  // bounce on its half has just begun.
  MoveAIPaddleToBallPosition(GlobalInfo::GetBallPaddleDestination(), spawnManager->animationTime + kArrivalMargin);
}

void MoveAIPaddle::MoveAIPaddleToBallPosition(float xPosition, float time) {
  CancelInvokes();
  Tweens().Kill(animationMoveId);
  const engine::Vec3 at = transform().position();
  // The current y and z are passed as targets, so the tween moves the opponent along x. For a 0.8
  // s flight the caller above passes 1.2 s.
  Tweens().MoveTo(transform(), {xPosition, at.y, at.z}, time).SetEase(engine::Ease::InOutSine).SetId(animationMoveId);
}

void MoveAIPaddle::AIStrikeRandomAnimation() {
  // The forehand is on the negative-x side for the opponent.
  const float delay = spawnManager->animationTime - kStrokeLead;
  // Uses the x of the latest RunAnimation, where exactly 0 counts as backhand. A flight of 0.8 s
  // gives a delay of 0.6 s.
  if (savedXPos < 0.0f)
    PlayStrokeAfter(*this, &MoveAIPaddle::ForhendAi, delay);
  else
    PlayStrokeAfter(*this, &MoveAIPaddle::BackHend, delay);
}

void MoveAIPaddle::ForhendAi() { Animator().SetTrigger("Forhend"); }
void MoveAIPaddle::BackHend() { Animator().SetTrigger("Backhend"); }

void MoveAIPaddle::OnWinGame() {
  // Drops a stroke still waiting, which would otherwise trigger over the losing animation.
  CancelInvokes();
  gamefinsh = true;
  Tweens().Kill(animationMoveId);
  Animator().SetTrigger("LostGame");
}

void MoveAIPaddle::AIStarServe() { Animator().SetTrigger("Serve"); }

void MoveAIPaddle::UnParentBallAfterServeAI() {
  RB_ASSERT(ballanimator != nullptr, "MoveAIPaddle.ballanimator not set" + On(*this));
  // The ball becomes a sibling of the opponent, one level lower than where the player's serve
  // leaves it.
  ballanimator->transform().SetParent(transform().parent(), true);
  ballanimator->SetEnabled(false);
}

void MoveAIPaddle::ScaleEnemy() {
  // The growth is spread over 0.3 of the song's length: a length of 100 gives a tween of 30.
  Tweens().ScaleTo(transform(), 1.8f, 0.3 * GlobalInfos::musicLength).SetEase(engine::Ease::Linear);
}

engine::TweenSystem& MoveAIPaddle::Tweens() const {
  auto* tweens = engine().GetSystem<engine::TweenSystem>();
  RB_ASSERT(tweens != nullptr, "MoveAIPaddle needs the engine's TweenSystem");
  return *tweens;
}

engine::AnimatorController& MoveAIPaddle::Animator() const {
  RB_ASSERT(animator != nullptr, "MoveAIPaddle.animator not set" + On(*this));
  return *animator;
}
