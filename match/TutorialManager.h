// The tutorial gate: holds the match still behind an overlay until the player touches the
// screen. Showing the overlay freezes game time and pauses the music; the press on the touch
// control hides it and lets both run. While the tutorial-completed flag is not stored, lifting
// the finger brings the overlay back, so the game runs only while the finger is down. The flag
// is read from the preference store on every press and release. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class MusicManager;

namespace Halvex {

class RhythmizationManager;

class TutorialManager : public engine::Component {
 public:
  // Whether the flag was stored when the gate was created; the gate itself reads the store.
  bool tutComplete = false;
  // The overlay; set by the scene.
  engine::GameObject* tutCanvas = nullptr;
  RhythmizationManager* rhytmizationManager = nullptr;

  void OnCreate() override;
  void Inject(engine::Injector& in) override;

  // Shows the overlay; game time and the music stand still until the next press.
  virtual void ShowTutorial();
  void HideTutorial();
  // The touch control's press and release.
  void OnButtonDown();
  void OnButtonUp();

  // The overlay is up and holds the game.
  bool IsHoldingGame() const { return adShowed; }

 private:
  // A press or release is ignored while the flag is stored and nothing is held, and while the
  // player has failed or the song is finished.
  bool IgnoresTouch() const;
  // Shows or hides the overlay, freezing or releasing game time and the music with it.
  void Hold(bool hold);

  MusicManager* musicManager = nullptr;
  bool adShowed = false;
};

}  // namespace Halvex
