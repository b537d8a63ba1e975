/*
 * Keeps the rally going as a chain of flights: each arrival calls back here and starts the next
 * one. The target field names the flight about to start, and fetching its point moves the field
 * on, in the cycle opponent's half, opponent, player's half, paddle. Flight times come from the
 * rhythm manager until it has no onset left; then short fixed flights lead to the smash. The smash
 * cancels the flight under way, so no arrival follows and the chain stops.
 */
#include "rally/SpawnManager.h"

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Injector.h"
#include "match/GameStateManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "players/Board.h"
#include "players/BoardViev.h"
#include "players/CharacterAnimation.h"
#include "players/MoveAIPaddle.h"
#include "presentation/BallEffects.h"
#include "rally/GameSettings.h"
#include "rally/ObjectCollisionsLogic.h"
#include "rally/ObjectLogic.h"
#include "rally/PathManager.h"

namespace Halvex {

namespace {

// The closing flights once the onsets have run out.
constexpr float kClosingFlight = 0.3f;
constexpr float kLastExchangeFlight = 0.5f;
constexpr float kFinishDelay = 6.0f;
// The smash follows the player's last return this soon after it leaves the paddle.
constexpr double kSuperShotDelay = 0.03;
// The smash's dive takes 0.3 seconds, so the ball is already flying off the court when the
// opponent reacts.
constexpr double kOpponentLosesDelay = 1.0;

}  // namespace

void SpawnManager::OnCreate() {
  const std::string where = " on '" + gameObject().name() + "'";
  gameStateManager = scene().FindFirst<GameStateManager>();
  gameSettings = scene().FindFirst<GameSettings>();
  RB_ASSERT(gameStateManager != nullptr,
            "SpawnManager.gameStateManager: no active GameStateManager in the scene" + where);
  RB_ASSERT(gameSettings != nullptr, "SpawnManager.gameSettings: no active GameSettings in the scene" + where);
}

void SpawnManager::Inject(engine::Injector& in) {
  in.Required(rhythmizationManager, "rhythmizationManager");
  in.Required(musicManager, "musicManager");
  in.Required(pathManager, "pathManager");
  in.Required(moveAIPaddle, "moveAIPaddle");
  in.Required(characterAnimation, "characterAnimation");
  in.Required(board, "board");
  in.Required(ballEffects, "ballEffects");
  in.Required(boardViev, "boardViev");
}

// The flag waits for the next flight to the opponent's half. Flights before that go on as usual,
// except that the one to the paddle takes 0.5 seconds.
void SpawnManager::OnFrame() {
  // Developer shortcut: the player's next return becomes the finishing smash (no finish).
  if (input().GetKeyDown(engine::Key::S)) kiszka = true;
}

ObjectLogic& SpawnManager::BallLogic() const {
  RB_ASSERT(spawnableObject != nullptr, "SpawnManager.spawnableObject not set on '" + gameObject().name() + "'");
  auto* logic = spawnableObject->GetComponent<ObjectLogic>();
  RB_ASSERT(logic != nullptr, "SpawnManager.spawnableObject '" + spawnableObject->name() + "' has no ObjectLogic");
  return *logic;
}

// Starts one flight. The steps depend on their order: the time is found with the minimum left by
// the previous flight, the closing rules may then replace it, and only after that are the arrival
// and the destination worked out.
void SpawnManager::ManageObjectsOnBeat(float /*spawnerId*/) {
  rhythmizationManager->UpdateProgress();
  animationTime = 0.0f;
  animationTime = ManageAnimationTime();
  // The exact float comparison works because this is a marker value handed back unchanged, not a
  // computed time.
  closingFlight = animationTime == RhythmizationManager::kNoOnsetLeft;
  if (closingFlight) {
    animationTime = kClosingFlight;
    // The finish is armed only while the ball is coming back to the player, so the smash still
    // follows a return. If the onsets run out on the flight to the opponent's half, that flight
    // and the one to the opponent take 0.3 seconds each, and the flight to the player's half then
    // arms it.
    if (currentDestinationTarget == DestinationTargets::Player ||
        currentDestinationTarget == DestinationTargets::FromAIMiddle) {
      kiszka = true;
      IfGameFinish();
    }
  }
  if (kiszka && currentDestinationTarget == DestinationTargets::Player) animationTime = kLastExchangeFlight;
  const double from = rhythmizationManager->SongPosition();
  // From song position 12.4, a flight of 0.5 seconds lands at 12.9. A negative position means the
  // landing is not known and is passed on as -1.
  flightArrival = from >= 0.0 ? from + animationTime : -1.0;
  currentObjectLogic = &BallLogic();
  // Copied first, because GetCurrentBallDestination moves the field on to the following target.
  // Read afterwards, it would label this flight with the next one's destination.
  const DestinationTargets target = currentDestinationTarget;
  const engine::Vec3 point = GetCurrentBallDestination();
  currentObjectLogic->MoveObjectToDestinationInCurvedPath(
      target, point, animationTime, [this](DestinationTargets reached) { OnAnimationFinished(reached); },
      flightArrival);
  ++currentNumberOfSpawnedObjects;
}

// Listeners get the ball's position at the landing, before the next flight starts. ObjectLogic
// calls this ahead of its own hit or miss handling.
void SpawnManager::OnAnimationFinished(DestinationTargets target) {
  if (!onAnimationComplete.Empty()) onAnimationComplete.Raise(spawnableObject->transform().position(), target);
  ManageObjectsOnBeat(0.0f);
}

// Has side effects, so call it exactly once per flight: it advances the target, sets the minimum
// time for the next search and, for the opponent's half, draws a new exchange.
engine::Vec3 SpawnManager::GetCurrentBallDestination() {
  GameSettings* settings = GameSettings::Instance();
  RB_ASSERT(settings != nullptr, "SpawnManager needs an active GameSettings in the scene");
  // The search for the flight after this one uses this destination's configured duration.
  desiredMinimalTimeAnimation = settings->GetBallAnimationTime(currentDestinationTarget);
  switch (currentDestinationTarget) {
    case DestinationTargets::FromPlayerMiddle: {
      const engine::Vec3 point = pathManager->GetAndStupPlayerFromMidPoint();
      // The target is left as it is, since the smash cancels this flight after 0.03 seconds and
      // its arrival would have been what asked for the next one.
      if (kiszka) {
        Invoke(&SpawnManager::PlaySuperShot, kSuperShotDelay);
      } else {
        currentDestinationTarget = DestinationTargets::AI;
      }
      return point;
    }
    case DestinationTargets::AI:
      currentDestinationTarget = DestinationTargets::FromAIMiddle;
      return pathManager->GetAIPoint();
    case DestinationTargets::FromAIMiddle:
      currentDestinationTarget = DestinationTargets::Player;
      return pathManager->GetFromAIMidPoint();
    case DestinationTargets::Player:
      currentDestinationTarget = DestinationTargets::FromPlayerMiddle;
      return pathManager->GetPaddlePoint();
    case DestinationTargets::MissShotPlayer:
      currentDestinationTarget = DestinationTargets::Player;
      return pathManager->GetPlayerMissShot();
    case DestinationTargets::MissShotAI:
      if (!endGame) currentDestinationTarget = DestinationTargets::AI;
      return engine::Vec3(0.0f);
    case DestinationTargets::SuperShot: return engine::Vec3(0.0f);
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return engine::Vec3(0.0f);
}

float SpawnManager::ManageAnimationTime() {
  return rhythmizationManager->GetAnimationTimeToNextDesiredBall(desiredMinimalTimeAnimation);
}

void SpawnManager::IfGameFinish() {
  endGame = true;
  animationTime = kLastExchangeFlight;
  // The delay leaves room for the ending. Counted from the flight to the player's half, that is
  // 0.5 + 0.5 for the two flights, 0.03 to the smash, 0.3 for the dive and 3 for the fly-off,
  // about 4.3 of the 6 seconds.
  gameStateManager->GameFinishDelayed(kFinishDelay);
}

// Runs from a timer while the return is in the air, and relies on the ball logic stored when that
// flight started.
void SpawnManager::PlaySuperShot() {
  RB_ASSERT(effectScore != nullptr, "SpawnManager.effectScore not set on '" + gameObject().name() + "'");
  auto* scoreAnimator = effectScore->GetComponent<engine::AnimatorController>();
  RB_ASSERT(scoreAnimator != nullptr,
            "SpawnManager.effectScore '" + effectScore->name() + "' has no AnimatorController");
  // Replayed from its first state, as switching it off and on again does.
  scoreAnimator->SetEnabled(true);
  scoreAnimator->PlayFromStart();
  // The flight under way never arrives, so the chain of flights ends here.
  currentObjectLogic->PlaySuperShot();
  Invoke(&SpawnManager::DelayedAIAnimation, kOpponentLosesDelay);
}

void SpawnManager::DelayedAIAnimation() { moveAIPaddle->OnWinGame(); }

void SpawnManager::ClearAllTheBalls() {
  RB_ASSERT(trashCollector != nullptr, "SpawnManager.trashCollector not set on '" + gameObject().name() + "'");
  // A local copy of the list, so destroying children cannot disturb the loop.
  const std::vector<engine::Transform*> children = trashCollector->children();
  for (engine::Transform* child : children) scene().Destroy(child->gameObject());
}

void SpawnManager::OnGameReset() {
  // Looked up again rather than taken from the stored pointer, which is set only when a flight
  // starts.
  ObjectLogic& logic = BallLogic();
  RB_ASSERT(logic.objectCollisionsLogic != nullptr,
            "ObjectLogic.objectCollisionsLogic not set on '" + logic.gameObject().name() + "'");
  // Until a bounce on the player's half clears the flag, an arrival at the paddle counts as struck
  // and cannot end the game.
  logic.objectCollisionsLogic->SetPaddleHitTrue();
}

}  // namespace Halvex
