/*
 * Turns ball arrivals into star announcements. OnStart registers AddValue with the game state
 * manager; each arrival then reads the song progress, compares it with the star thresholds and
 * passes newly crossed ones through Announce to ShowStar. One set of flags limits announcing and
 * another limits showing, and the percentage getters read the fraction left by the last check.
 */
#include "progress/StarTracker.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Injector.h"
#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "match/GameStateManager.h"
#include "music/RhythmizationManager.h"
#include "players/Board.h"
#include "players/BoardViev.h"
#include "players/CharacterAnimation.h"
#include "progress/EffectTrigger.h"
#include "progress/StarRule.h"
#include "services/GlobalInfos.h"

namespace Halvex {

void GameProgress::OnCreate() { gameStateManager = scene().FindFirst<GameStateManager>(); }

void GameProgress::Inject(engine::Injector& in) {
  in.Required(starEffectTrigger, "starEffectTrigger");
  in.Required(board, "board");
  in.Required(boardViev, "boardViev");
  in.Required(characterAnimation, "characterAnimation");
  in.Required(rhythmizationManager, "rhythmizationManager");
  in.Required(gameStateManager, "gameStateManager");
}

void GameProgress::OnStart() {
  SetupInvokes();
  mCurrentValue = 0;
  mCurrentProcent = 0.0f;
  // Star 1 is ready from the start because CheckAndSetupStars raises the ready flag only for stars
  // 2 and 3.
  star1reach = true;
  star2reach = false;
  star3reach = false;
  starCheck1 = starCheck2 = starCheck3 = starCheck4 = true;
  superShot1 = true;
}

void GameProgress::SetupInvokes() {
  gameStateManager->OnBallEffect([this] { AddValue(); });
}

void GameProgress::OnFrame() {
  // Repeats the current starReached, which may be 0, straight to the listeners; it bypasses
  // Announce, so no star is shown or used up.
  if (input().GetKeyDown(engine::Key::D) && !onStarReach.Empty()) onStarReach.Raise(starReached);
}

void GameProgress::AddValue() {
  // Each arrival comes right after the next flight has published the song's progress.
  mCurrentProcent = rhythmizationManager->GetProgress();
  CheckAndSetupStars();
}

void GameProgress::CheckAndSetupStars() {
  const float f = mCurrentProcent;
  savedScore = f;
  if (f > kSuperShotWindow && superShot1) superShot1 = false;
  // These tests are separate rather than else-branches: a jump from 0.2 to 0.95 announces stars 1,
  // 2 and 3 in that order within one check.
  if (f > StarRule::kOneStar) {
    starReached = 1;
    Announce(1, starCheck1);
  }
  if (f > StarRule::kTwoStars) {
    // Set again at every later check above the threshold, so it is starCheck2 that stops a second
    // showing.
    star2reach = true;
    starReached = 2;
    Announce(2, starCheck2);
  }
  if (f > StarRule::kThreeStars) {
    star3reach = true;
    starReached = 3;
    Announce(3, starCheck4);
  }
}

void GameProgress::Announce(int star, bool& unannounced) {
  if (!unannounced) return;
  // Cleared before the event goes out, so a listener that leads back into a check cannot announce
  // the same star again.
  unannounced = false;
  if (onStarReach.Empty()) return;
  onStarReach.Raise(star);
  switch (star) {
    case 1:
      characterAnimation->SetAIMissShotFalse();
      ActiveStarOne();
      break;
    case 2: ActiveStarTwo(); break;
    default: ActiveStarTree(); break;
  }
}

void GameProgress::ActiveStarOne() { ShowStar(star1reach, star1, &EffectTrigger::FirstStarEffect, "star1"); }
void GameProgress::ActiveStarTwo() { ShowStar(star2reach, star2, &EffectTrigger::SecoundStarEffect, "star2"); }
void GameProgress::ActiveStarTree() { ShowStar(star3reach, star3, &EffectTrigger::ThirdStarEffect, "star3"); }

void GameProgress::ShowStar(bool& reach, engine::GameObject* icon, void (EffectTrigger::*effect)(), const char* field) {
  if (!reach) return;
  RB_ASSERT(icon != nullptr, std::string("GameProgress.") + field + " not set on '" + gameObject().name() + "'");
  icon->SetActive(true);
  (starEffectTrigger->*effect)();
  board->SetUpPlayerPoint();
  reach = false;
}

// Resets the value and fraction only; starReached and the star flags keep their state.
void GameProgress::SetHealth() {
  mCurrentValue = 0;
  mCurrentProcent = 0.0f;
}

int GameProgress::CurrentPercent() const {
  engine::Log::Info(GlobalInfos::wasGameFinished ? "true" : "false");
  if (GlobalInfos::wasGameFinished) return 100;
  // A fraction of 0.456 gives 45.
  return static_cast<int>(mCurrentProcent * 100.0f);
}

// Also overwrites savedScore, replacing a result that SaveScore left there.
float GameProgress::GetSongComplitionPercentage() {
  savedScore = mCurrentProcent;
  return savedScore;
}

// Reads savedScore, so after SaveScore with a fraction of 0.5 and Max of 2 it gives 25.
int GameProgress::ProgresInProcent() const { return static_cast<int>(savedScore * 100.0f); }

void GameProgress::SaveScore() { savedScore = mCurrentProcent / Max; }

}  // namespace Halvex
