// Switches the match scene's panels: a moment after the scene starts it shows the song list
// (no current song) or starts the current song with every menu panel hidden, and it answers
// the match's ends: a failure opens the continue offer, a completed song (or a declined offer)
// the result panel; continuing closes the offer and resumes the match. Replay and home reload
// the scene, home after clearing the current song. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "match/EndGameData.h"
#include "music/SongData.h"

namespace engine {
class GameObject;
}

namespace Halvex {
class GameStateManager;
}

class MenuController : public engine::Component {
 public:
  // Seconds of real time from the scene's start to the song list or the song.
  static constexpr double kStartDelay = 0.04;

  Halvex::GameStateManager* gameStateManager = nullptr;
  // The panels; set by the scene. endGamePanel carries the EndGameScreen.
  engine::GameObject* bg = nullptr;
  engine::GameObject* songLiist = nullptr;
  engine::GameObject* continuePanel = nullptr;
  engine::GameObject* endGamePanel = nullptr;
  engine::GameObject* loading = nullptr;

  void Inject(engine::Injector& in) override;
  void OnEnable() override;
  void OnDisable() override;

  void OnEndGame(const EndGameData& dat);
  void OnContinueClicked();
  void NoThanksClicked();
  void OnReplayClick();
  void ResetMainMenu();

  // The panel sets.
  void ShowMainMenu();
  void HideAll();
  void OnSongStartedAction(Halvex::SongDataRef song);
  void OnLoading();

 private:
  engine::Routine DelayedStart();
};
