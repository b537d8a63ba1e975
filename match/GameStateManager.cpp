/*
 * Moves a match between playing, failed and finished. OnCreate finds the scene's parts, OnStart
 * clears the state left by an earlier match, and OnFrame starts play once the beats are ready.
 * GameDie then either halts play until GameResume or, on a second failure, hands over to
 * GameFinish; alreadyDiedThisGame makes that choice. Menus learn of an ending through
 * EventsProvider::onGameEnd, while the registration methods at the end only append to callback
 * lists.
 */
#include "match/GameStateManager.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/di/Injector.h"
#include "engine/platform/Haptics.h"
#include "engine/base/Log.h"
#include "engine/tween/TweenSystem.h"
#include "match/EventsProvider.h"
#include "match/TutorialManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "players/BoardViev.h"
#include "players/CharacterAnimation.h"
#include "progress/CustomUserData.h"
#include "rally/BallFlyEvent.h"
#include "rally/GameSettings.h"
#include "rally/ObjectLogic.h"
#include "rally/PathManager.h"
#include "rally/SpawnManager.h"
#include "services/GlobalInfos.h"

namespace Halvex {

void GameStateManager::OnCreate() {
  // The tween system is reached through the engine, not the scene, so it is emptied here before
  // the new scene's match begins.
  if (auto* tweens = engine().GetSystem<engine::TweenSystem>()) tweens->KillAll();
  GlobalInfos::screenType = GlobalEnumInfos::ScreenType::continue_game;
  ballFlyEvent = scene().FindFirst<BallFlyEvent>();
  ballLogic = scene().FindFirst<ObjectLogic>();
  rhytmizationManager = scene().FindFirst<RhythmizationManager>();
  const std::string where = " on '" + gameObject().name() + "'";
  RB_ASSERT(ballFlyEvent != nullptr, "GameStateManager.ballFlyEvent: no active BallFlyEvent in the scene" + where);
  RB_ASSERT(ballLogic != nullptr, "GameStateManager.ballLogic: no active ObjectLogic in the scene" + where);
  RB_ASSERT(rhytmizationManager != nullptr,
            "GameStateManager.rhytmizationManager: no active RhythmizationManager in the scene" + where);
}

void GameStateManager::Inject(engine::Injector& in) {
  in.Required(tutorialManager, "tutorialManager");
  in.Required(musicManager, "musicManager");
  in.Required(spawnManager, "spawnManager");
  in.Required(rhytmizationManager, "rhytmizationManager");
  in.Required(pathManager, "pathManager");
  in.Required(boardViev, "boardViev");
  in.Required(characterAnimation, "characterAnimation");
  in.Optional(haptics, "haptics");
}

void GameStateManager::OnStart() {
  RB_ASSERT(loadingCanvas != nullptr, "GameStateManager.loadingCanvas not set on '" + gameObject().name() + "'");
  // Until the tutorial is completed a play is counted at the start as well; GameDie counts one at
  // each failure regardless.
  if (CustomUserData::TutorialCompleted() == 0) CustomUserData::AddPlayTimes();
  GameSettings* settings = GameSettings::Instance();
  RB_ASSERT(settings != nullptr, "GameStateManager needs an active GameSettings in the scene");
  musicDelay = settings->GetMusicDelayAtStart();
  // Needs ballLogic from OnCreate. The list only grows, so registering twice in one scene would
  // give two pulses for a hit.
  OnPlayerHitInvoke([this] { NoteHit(); });
  lostball = false;
  // PauseTime and PauseWholeGames set the scale to 0; a match has to begin with game time running.
  time().SetTimeScale(1.0);
  loadingCanvas->SetActive(false);
  // die and finish are static, so a reload alone would carry the last match's values into this
  // one.
  die = false;
  finish = false;
  alreadyDiedThisGame = false;
}

void GameStateManager::OnFrame() {
  // The music manager has already started the match in the step that handed over the song;
  // starting once more here is how the game has always behaved, and start listeners expect it.
  if (rhytmizationManager->CheckIfBeatsReady() && !gamestarted) {
    // Limits this branch to one start per scene. GameStart itself neither checks nor sets the
    // flag, so a direct call raises onGameStart again.
    gamestarted = true;
    GameStart();
  }
  if (input().GetKeyDown(engine::Key::H)) GameDie();
}

void GameStateManager::GameStart() {
  tutorialManager->ShowTutorial();
  onGameStart.Raise();
  // The result screen compares the last onset with this length to decide whether stars are stored;
  // 0 stands for no clip.
  const auto& clip = musicManager->delayedAudioSource->Clip();
  GlobalInfos::musicLength = clip ? static_cast<float>(clip->length()) : 0.0f;
}

void GameStateManager::GameDie() {
  // Worked out before the flag changes below: true on the first failure, false on the second.
  GlobalInfos::ableToContinue = !alreadyDiedThisGame;
  CustomUserData::AddPlayTimes();
  loadingCanvas->SetActive(true);
  tutorialManager->ShowTutorial();
  if (alreadyDiedThisGame) {
    // A second failure ends the song; only wasGameFinished tells it from a finished song.
    GameFinish();
    // Has to follow the call, because GameFinish sets the flag to true.
    GlobalInfos::wasGameFinished = false;
    return;
  }
  engine::Log::Info("GAME DEAD");
  const EndGameData data{EndReason::failed, rhytmizationManager->GetProgress()};
  EventsProvider::onGameEnd.Raise(data);
  GlobalInfos::screenType = GlobalEnumInfos::ScreenType::continue_game;
  die = true;
  spawnManager->ClearAllTheBalls();
  rhytmizationManager->PauseSpawner();
  musicManager->PauseMusic();
  // GameResume leaves this set, so a song gets one continue: fail, resume, fail again, and the
  // branch above finishes it. GameFinish, GoBackHome and a reload clear it.
  alreadyDiedThisGame = true;
  LostBall = 3;
  boardViev->AIScoreAfterRestart();
}

// Serves both a finished song and a second failure, so the reason is completed in either case:
// failing again at 0.4 progress sends completed with 0.4.
void GameStateManager::GameFinish() {
  const EndGameData data{EndReason::completed, rhytmizationManager->GetProgress()};
  EventsProvider::onGameEnd.Raise(data);
  GlobalInfos::wasGameFinished = true;
  GlobalInfos::screenType = GlobalEnumInfos::ScreenType::result_game;
  GlobalInfos::itemSource = GlobalEnumInfos::ItemSource::ResultSceneSuggestion;
  finish = true;
  alreadyDiedThisGame = false;
  loadingCanvas->SetActive(true);
  musicManager->PauseMusic();
}

// With a delay of 2, onGameFinish listeners run at once and onGameEnd follows 2 seconds later; a
// time scale of 0 holds that wait.
void GameStateManager::GameFinishDelayed(float delay) {
  onGameFinish.Raise();
  // Never cancelled here: only a reload drops it.
  Invoke(&GameStateManager::GameFinish, delay);
}

void GameStateManager::GameResume() {
  die = false;
  finish = false;
  loadingCanvas->SetActive(false);
  spawnManager->OnGameReset();
  rhytmizationManager->UnpauseGame();
  tutorialManager->ShowTutorial();
}

void GameStateManager::GameReset() {
  engine::Log::Info("GAME RESET");
  // Raised before the reload so that the menu can put up its loading panel first.
  EventsProvider::onLoading.Raise();
  engine().LoadScene(scene().name());
}

void GameStateManager::GameStartBySongTitle(const std::string& songTitleId) {
  musicManager->UpdateSongDatas(musicManager->GetSongDataBySongTitle(songTitleId));
}

void GameStateManager::GameStartBySongId(int songId) {
  musicManager->UpdateSongDatas(musicManager->GetSongDataBySongId(songId));
}

// Stops game time only; PauseWholeGames also pauses the music. Each pause has its own counterpart
// below, and undoing the second with UnpauseTime would not call UnpauseMusic.
void GameStateManager::PauseTime() { time().SetTimeScale(0.0); }

void GameStateManager::UnpauseTime() { time().SetTimeScale(1.0); }

void GameStateManager::PauseWholeGames() {
  time().SetTimeScale(0.0);
  musicManager->PauseMusic();
}

void GameStateManager::UnpauseWholeGame() {
  time().SetTimeScale(1.0);
  musicManager->UnpauseMusic();
}

// Counts a lost ball once until ResetLostGameBool runs: two calls in a row raise LostBall by 1,
// not 2.
void GameStateManager::LostGame() {
  if (lostball) return;
  lostball = true;
  LostBall += 1;
}

void GameStateManager::ResetLostGameBool() { lostball = false; }

void GameStateManager::MissBall() {}

void GameStateManager::GoBackHome() { alreadyDiedThisGame = false; }

void GameStateManager::NoteHit() {
  if (haptics) haptics->LightImpact();
}

// The wait uses real time, so it ends even while the time scale is 0.
engine::Routine GameStateManager::PlayerDeadReset() {
  co_await engine::WaitRealSeconds(0.5);
  die = false;
}

// Mind the names: OnBallBounce registers on onPatchCompleteInvoke, while OnBallEffect is the one
// that feeds the ball's onBallBounce list. These lists belong to ballLogic and ballFlyEvent, so
// registering is possible only after OnCreate has found them.
void GameStateManager::OnBallBounce(std::function<void(DestinationTargets)> callback) {
  ballLogic->onPatchCompleteInvoke.push_back(std::move(callback));
}
void GameStateManager::OnBallEffect(Callback callback) { ballLogic->onBallBounce.push_back(std::move(callback)); }
void GameStateManager::AfterPlayerServe(Callback callback) {
  ballFlyEvent->afterPlayerServe.push_back(std::move(callback));
}
void GameStateManager::AfterAIServe(Callback callback) { ballFlyEvent->afterAIServe.push_back(std::move(callback)); }
void GameStateManager::OnAIHitInvoke(Callback callback) { ballLogic->onAIHit.push_back(std::move(callback)); }
void GameStateManager::OnPlayerHitInvoke(Callback callback) { ballLogic->onPlayerHit.push_back(std::move(callback)); }
void GameStateManager::OnFloorFromAIHitInvoke(Callback callback) {
  ballLogic->onFromAIFloorHit.push_back(std::move(callback));
}
void GameStateManager::OnFloorFromPlayerHitInvoke(Callback callback) {
  ballLogic->onFromPlayerFloorHit.push_back(std::move(callback));
}
// Kept on this manager's own lists, so no lookup is needed first; a callback added after GameStart
// has raised the list misses that start.
void GameStateManager::OnGameStart(Callback callback) { onGameStart.push_back(std::move(callback)); }
void GameStateManager::OnGameFinish(Callback callback) { onGameFinish.push_back(std::move(callback)); }

}  // namespace Halvex
