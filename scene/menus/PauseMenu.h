// The match's pause: the song, game time and everything on it stand still behind a card with
// RESUME, RESTART, SETTINGS and SONGS. RESUME counts 3, 2, 1 in real time and lets play run on
// exactly where the song stopped; RESTART replays the song (a scene reload, as the result
// screen's replay); SONGS goes to the song list (as its home); SETTINGS opens the settings
// panel over the card.
//
// A pause is taken only while a match is under way: the song has started, the player has not
// failed, the song is not finished and no ad is on the screen, so it never holds a continue
// offer's countdown or an ad and never counts as a failure. Paused while the tutorial gate
// holds the match (before the first touch, after a continue), RESUME leaves it held by the gate
// again, with no countdown: the next touch lets it run. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace engine {
class GameObject;
class UIText;
}  // namespace engine

namespace Halvex {
class TutorialManager;
}

class MenuController;
class MusicManager;
class SettingsPanel;

class PauseMenu : public engine::Component {
 public:
  // Seconds counted before play runs on, one number a second.
  static constexpr int kCountdownSeconds = 3;

  // Set by the scene.
  engine::GameObject* card = nullptr;
  engine::GameObject* countdown = nullptr;
  engine::UIText* countdownText = nullptr;
  engine::GameObject* pauseButton = nullptr;  // the HUD's, hidden while the match cannot pause
  Halvex::TutorialManager* tutorial = nullptr;
  MusicManager* music = nullptr;
  MenuController* menu = nullptr;
  SettingsPanel* settings = nullptr;

  // Raised when play stops for a pause, and when it runs again (or the gate holds it again).
  engine::Event<> onPaused;
  engine::Event<> onResumed;

  void OnFrame() override;

  bool CanPause() const;
  // Whether the card is up or the countdown runs: the match is not running for the player.
  bool IsPaused() const { return state_ != State::Running; }
  bool IsCountingDown() const { return state_ == State::CountingDown; }

  // The card's controls, and the pause itself (from a key, the HUD's button or a focus loss).
  void Pause();
  void Resume();
  void Restart();
  void Songs();
  void OpenSettings();

 private:
  enum class State { Running, Paused, CountingDown };
  engine::Routine CountDown();
  void RunAgain();

  State state_ = State::Running;
  bool heldByGate_ = false;
};
