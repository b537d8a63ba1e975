/*
 * Turns paddle moves, rally events and the game start into triggers and parameters for two
 * animation controllers, the character's and the ball's. OnCreate finds the collaborators and
 * subscribes the serve; OnStart subscribes the bounce and the drag. Drag reports set the run flags
 * at once, while the velocity waits in blendTreeVelX until OnFrame sends it. paddleX, also
 * refreshed there, picks the stroke's side when a bounce is reported. The serve is a coroutine
 * whose waits fix the order of toss, swing and release.
 */
#include "players/CharacterAnimation.h"

#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "match/GameStateManager.h"
#include "music/RhythmizationManager.h"
#include "players/PaddleController.h"
#include "rally/GameSettings.h"
#include "players/StrokeTiming.h"
#include "rally/SpawnManager.h"

namespace {

std::string On(const engine::Component& c) { return " on '" + c.gameObject().name() + "'"; }

}  // namespace

void CharacterAnimation::OnCreate() {
  if (!animator) animator = gameObject().GetComponent<engine::AnimatorController>();
  paddleController = scene().FindFirst<PaddleController>();
  gameStateManager = scene().FindFirst<Halvex::GameStateManager>();
  // This lookup and the next are not asserted here; Inject names both as required.
  spawnManager = scene().FindFirst<Halvex::SpawnManager>();
  rhythmizationManager = scene().FindFirst<Halvex::RhythmizationManager>();
  RB_ASSERT(gameStateManager != nullptr,
            "CharacterAnimation.gameStateManager: no active GameStateManager in the scene" + On(*this));
  // Checked here because OnStart and OnFrame use the paddle without a test of their own.
  RB_ASSERT(paddleController != nullptr,
            "CharacterAnimation.paddleController: no active PaddleController in the scene" + On(*this));
  gameStateManager->OnGameStart([this] { TennisServePlayer(); });
}

void CharacterAnimation::Inject(engine::Injector& in) {
  in.Required(spawnManager, "spawnManager");
  in.Required(rhythmizationManager, "rhythmizationManager");
}

void CharacterAnimation::OnStart() {
  RB_ASSERT(animator != nullptr, "CharacterAnimation.animator not set" + On(*this));
  RB_ASSERT(ballanimator != nullptr, "CharacterAnimation.ballanimator not set" + On(*this));
  AIMissShot = false;
  gameStateManager->OnFloorFromAIHitInvoke([this] { CalculateAnimationTime(); });
  paddleController->onPaddleMove.Subscribe(this, &CharacterAnimation::NextMove);
}

void CharacterAnimation::OnFrame() {
  // Runs before paddleX is refreshed, so the B key picks its side from the previous frame's
  // position.
  ReadDeveloperKeys();
  paddleX = paddleController->transform().position().x;
  Animator().SetFloat("VelX", blendTreeVelX);
}

void CharacterAnimation::ReadDeveloperKeys() {
  if (input().GetKeyDown(engine::Key::P)) Animator().SetTrigger("SuperAtack1");
  if (input().GetKeyDown(engine::Key::L)) Animator().SetTrigger("SuperAtack2");
  if (input().GetKeyDown(engine::Key::Q)) TennisServePlayer();
  if (input().GetKeyDown(engine::Key::B)) {
    if (paddleX < 0.0f)
      Backhend();
    else
      Forhend();
  }
}

void CharacterAnimation::NextMove(float /*moveX*/, float diff) {
  engine::AnimatorController& a = Animator();
  if (diff > kRunDeadZone) {
    a.SetBool("RunRight", true);
    a.SetBool("RunLeft", false);
    // The playback speed grows with the drag: a move of 0.05 gives 1.0.
    a.SetFloat("MoveSpeed", diff * 20.0f);
    blendTreeVelX = diff;
  } else if (diff < -kRunDeadZone) {
    a.SetBool("RunLeft", true);
    a.SetBool("RunRight", false);
    // The negative factor keeps the speed positive for a move to the other side, so -0.05 also
    // gives 1.0; the direction lives in the flags and in blendTreeVelX.
    a.SetFloat("MoveSpeed", diff * -20.0f);
    blendTreeVelX = diff;
  } else if (diff > -kRunDeadZone && diff < kRunDeadZone) {
    // A move of exactly the dead zone changes nothing at all.
    a.SetBool("RunLeft", false);
    a.SetBool("RunRight", false);
    a.SetFloat("MoveSpeed", 0.0f);
  }
}

void CharacterAnimation::IfPointUp() {
  engine::AnimatorController& a = Animator();
  a.SetBool("RunLeft", false);
  a.SetBool("RunRight", false);
  a.SetFloat("MoveSpeed", 0.0f);
}

void CharacterAnimation::CalculateAnimationTime() {
  // By now the ball has started its flight from the bounce to the paddle; animationTime is
  // that flight's duration. The forehand is on the positive-x side for the player.
  const float delay = spawnManager->animationTime - kStrokeLead;
  // The smash is tested first, so near the song's end it replaces the side stroke wherever the
  // paddle is. A flight of 0.8 s gives a delay of 0.5 s in all three cases.
  if (rhythmizationManager->OnLastBeatSeatTrueOnsetsId())
    PlayStrokeAfter(*this, &CharacterAnimation::SuperShot, delay);
  else if (paddleX >= 0.0f)
    PlayStrokeAfter(*this, &CharacterAnimation::Forhend, delay);
  else
    PlayStrokeAfter(*this, &CharacterAnimation::Backhend, delay);
}

void CharacterAnimation::Forhend() { Animator().SetTrigger("Forhend"); }
void CharacterAnimation::Backhend() { Animator().SetTrigger("Backhend"); }
void CharacterAnimation::SuperShot() { Animator().SetTrigger("SuperAtack2"); }

void CharacterAnimation::TennisServePlayer() { StartRoutine(ServeRoutine()); }

engine::Routine CharacterAnimation::ServeRoutine() {
  engine::Log::Info("SERVE_1");
  co_await engine::WaitSeconds(0.15);

  engine::Log::Info("SERVE_2");
  Animator().SetEnabled(true);
  // Asked after the first wait, so the 0.15 s already spent does not have to be subtracted below.
  const float untilOnset = rhythmizationManager->GetAnimationTimeToNextDesiredBall(2.0f);
  const GameSettings* settings = GameSettings::Instance();
  RB_ASSERT(settings != nullptr, "CharacterAnimation needs an active GameSettings in the scene");
  // The toss and swing take 0.4 s before the serve delay runs out ahead of the onset; an
  // onset closer than that serves at once.
  const float tossAt = untilOnset - settings->GetServeDelay() - 0.4f;
  // With 2.0 s to the onset and a serve delay of 1.0 s, the toss waits 0.6 s; with 1.2 s to the
  // onset the result is -0.2 and the wait is skipped.
  if (tossAt > 0.0f) co_await engine::WaitSeconds(tossAt);

  engine::Log::Info("SERVE_3");
  Animator().SetTrigger("Serve");
  // Enabled before Play because the release at the end of the previous serve switched this
  // controller off.
  BallAnimator().SetEnabled(true);
  BallAnimator().Play("Serveanim");
  co_await engine::WaitSeconds(0.1);

  Forhend();
  // The ball is released about 1.6 s after the serve trigger: 0.1 s up to the swing, then this
  // wait.
  co_await engine::WaitSeconds(1.5);

  UnParentBallAfterPlayerServe();
  engine::Log::Info("SERVE_4");
}

void CharacterAnimation::UnParentBallAfterPlayerServe() {
  // The ball rides with the character while serving; in flight it belongs to the object above
  // the character's parent.
  engine::Transform* parent = transform().parent();
  // The target is worked out from the character's parent, not the ball's, so a second call, by a
  // key frame as well as by the routine, picks the same one. A character without a parent leaves
  // the ball with none.
  BallAnimator().transform().SetParent(parent ? parent->parent() : nullptr, true);
  BallAnimator().SetEnabled(false);
}

void CharacterAnimation::PlayerMissShotAnimationReset() { Animator().SetBool("Lost", false); }

void CharacterAnimation::StrikeOnTheEndTure() {
  const int count = static_cast<int>(stringStrikeAnimation.size());
  // The draw starts at index 2, so three names are the fewest that leave it an entry; a shorter
  // list logs a warning and the rally goes on.
  if (count < 3) {
    engine::Log::Warning("PLAYER: stringStrikeAnimation" + On(*this) + " holds " + std::to_string(count) +
                         " names, a closing stroke needs at least 3; no stroke played");
    return;
  }
  Animator().SetTrigger(stringStrikeAnimation[static_cast<std::size_t>(engine().random().Range(2, count))]);
}

engine::AnimatorController& CharacterAnimation::Animator() const {
  RB_ASSERT(animator != nullptr, "CharacterAnimation.animator not set" + On(*this));
  return *animator;
}

engine::AnimatorController& CharacterAnimation::BallAnimator() const {
  RB_ASSERT(ballanimator != nullptr, "CharacterAnimation.ballanimator not set" + On(*this));
  return *ballanimator;
}
