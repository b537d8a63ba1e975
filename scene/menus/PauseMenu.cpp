#include "scene/menus/PauseMenu.h"

#include <string>

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UIText.h"
#include "match/GameStateManager.h"
#include "match/MenuController.h"
#include "match/TutorialManager.h"
#include "music/MusicManager.h"
#include "scene/menus/SettingsPanel.h"
#include "scene/ScreenNames.h"

void PauseMenu::OnFrame() {
  if (pauseButton) pauseButton->SetActive(state_ == State::Running && CanPause());
}

bool PauseMenu::CanPause() const {
  RB_ASSERT(music && tutorial, "PauseMenu: music and tutorial not set on '" + gameObject().name() + "'");
  if (!music->musicStart || Halvex::GameStateManager::die || Halvex::GameStateManager::finish) return false;
  const engine::GameObject* ad = scene().FindObject(std::string(ScreenNames::kAdObject));
  return !(ad && ad->activeInHierarchy());
}

void PauseMenu::Pause() {
  if (state_ != State::Running || !CanPause()) return;
  RB_ASSERT(card, "PauseMenu.card not set on '" + gameObject().name() + "'");
  engine::Log::Info("PAUSE");
  state_ = State::Paused;
  heldByGate_ = tutorial->IsHoldingGame();
  if (!heldByGate_) {
    time().SetTimeScale(0.0);
    music->PauseMusic();
  }
  card->SetActive(true);
  onPaused.Raise();
}

void PauseMenu::Resume() {
  if (state_ != State::Paused) return;
  card->SetActive(false);
  if (settings && settings->gameObject().activeSelf()) settings->Close();
  if (heldByGate_) {
    RunAgain();  // the gate holds it, as it did before the pause
    return;
  }
  state_ = State::CountingDown;
  StartRoutine(CountDown());
}

engine::Routine PauseMenu::CountDown() {
  RB_ASSERT(countdown && countdownText, "PauseMenu: countdown not set on '" + gameObject().name() + "'");
  countdown->SetActive(true);
  for (int left = kCountdownSeconds; left > 0; --left) {
    countdownText->SetText(std::to_string(left));
    co_await engine::WaitRealSeconds(1.0);
  }
  countdown->SetActive(false);
  time().SetTimeScale(1.0);
  music->UnpauseMusic();
  RunAgain();
}

void PauseMenu::RunAgain() {
  engine::Log::Info("RESUME");
  state_ = State::Running;
  onResumed.Raise();
}

void PauseMenu::Restart() {
  if (state_ != State::Paused) return;
  RB_ASSERT(menu, "PauseMenu.menu not set on '" + gameObject().name() + "'");
  menu->OnReplayClick();
}

void PauseMenu::Songs() {
  if (state_ != State::Paused) return;
  RB_ASSERT(menu, "PauseMenu.menu not set on '" + gameObject().name() + "'");
  menu->ResetMainMenu();
}

void PauseMenu::OpenSettings() {
  if (state_ == State::Paused && settings) settings->Open();
}
