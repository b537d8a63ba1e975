/*
 * Switches the menu panels in answer to the event hub and passes the player's choices to the game
 * state manager. Enabling it shows the loading panel; after a short wait it opens the song list
 * or, if a current song is set, announces that song and clears the panels. Replay and return to
 * the menu both reload the scene, and GlobalInfos::currentSongData decides which of the two
 * follows.
 */
#include "match/MenuController.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "match/EndGameScreen.h"
#include "match/EventsProvider.h"
#include "match/GameStateManager.h"
#include "services/GlobalInfos.h"

namespace {

void SetActive(engine::GameObject* panel, bool active) {
  RB_ASSERT(panel != nullptr, "MenuController: a panel is not set in the scene");
  panel->SetActive(active);
}

}  // namespace

void MenuController::Inject(engine::Injector& in) { in.Required(gameStateManager, "gameStateManager"); }

void MenuController::OnEnable() {
  OnLoading();
  StartRoutine(DelayedStart());
  EventsProvider::onSongStarted.Subscribe(this, &MenuController::OnSongStartedAction);
  EventsProvider::onGameEnd.Subscribe(this, &MenuController::OnEndGame);
  EventsProvider::onGameContinueClicked.Subscribe(this, &MenuController::OnContinueClicked);
  EventsProvider::onNoThanksClicked.Subscribe(this, &MenuController::NoThanksClicked);
  EventsProvider::onLoading.Subscribe(this, &MenuController::OnLoading);
}

// Must mirror OnEnable entry for entry: the events outlive the scene, so a subscription left
// behind would still refer to this component after a reload.
void MenuController::OnDisable() {
  EventsProvider::onSongStarted.Unsubscribe(this, &MenuController::OnSongStartedAction);
  EventsProvider::onGameEnd.Unsubscribe(this, &MenuController::OnEndGame);
  EventsProvider::onGameContinueClicked.Unsubscribe(this, &MenuController::OnContinueClicked);
  EventsProvider::onNoThanksClicked.Unsubscribe(this, &MenuController::NoThanksClicked);
  EventsProvider::onLoading.Unsubscribe(this, &MenuController::OnLoading);
}

engine::Routine MenuController::DelayedStart() {
  // Real time, so the wait does not depend on the time scale. Components enabled meanwhile can
  // subscribe before the song is announced.
  co_await engine::WaitRealSeconds(kStartDelay);
  engine::Log::Info("GAMESTART");
  if (!GlobalInfos::currentSongData) {
    ShowMainMenu();
  } else {
    // Announced before HideAll, so the loading panel is still up while listeners take the song.
    EventsProvider::onSongDataChanged.Raise(GlobalInfos::currentSongData);
    HideAll();
  }
}

// A first failure opens only the continue panel; the result screen is not called, so no stars are
// stored for it.
void MenuController::OnEndGame(const EndGameData& dat) {
  if (dat.reason == EndReason::completed) {
    SetActive(endGamePanel, true);
    auto* screen = endGamePanel->GetComponent<EndGameScreen>();
    RB_ASSERT(screen != nullptr, "MenuController.endGamePanel '" + endGamePanel->name() + "' has no EndGameScreen");
    screen->OnGameEndEvent(dat);
  } else {
    SetActive(continuePanel, true);
  }
}

void MenuController::OnContinueClicked() {
  SetActive(continuePanel, false);
  gameStateManager->GameResume();
}

// Calls the handler directly instead of raising onGameEnd, so other listeners hear of no second
// ending. The 0 does not cost stars, since the result screen asks the rhythm manager for the
// progress.
void MenuController::NoThanksClicked() { OnEndGame(EndGameData{EndReason::completed, 0.0f}); }

void MenuController::OnReplayClick() { gameStateManager->GameReset(); }

void MenuController::ResetMainMenu() {
  // Cleared before the reload, so DelayedStart finds no song and shows the main menu.
  // OnReplayClick keeps the song, and the same reload leads back into it.
  GlobalInfos::currentSongData.reset();
  gameStateManager->GameReset();
}

void MenuController::ShowMainMenu() {
  SetActive(bg, true);
  SetActive(songLiist, true);
  SetActive(continuePanel, false);
  SetActive(endGamePanel, false);
  SetActive(loading, false);
}

void MenuController::HideAll() {
  SetActive(bg, false);
  SetActive(songLiist, false);
  SetActive(continuePanel, false);
  SetActive(endGamePanel, false);
  SetActive(loading, false);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the hub's onSongStarted
void MenuController::OnSongStartedAction(Halvex::SongDataRef /*song*/) {
  // The remaining panels are left as they are; DelayedStart takes the loading panel down.
  SetActive(bg, false);
  SetActive(songLiist, false);
}

void MenuController::OnLoading() { SetActive(loading, true); }
