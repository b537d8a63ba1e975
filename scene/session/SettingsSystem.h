// Holds the player's settings for a session in a window and keeps the game in line with them:
// the music and effects volumes go to the scene's players every time the scene is rebuilt
// and at once when they change, the effects' mute is the tuning asset's sound-effects switch,
// and fullscreen goes to the window through the front-end's callback (F11 flips it too). M turns
// all the sound (music and effects) off and on again for the session, with a notice; that is not
// stored, so the next launch is never silent by surprise. Every
// change is written to the preference store, when there is one. Headless runs have none of
// this: they play with the default volumes whatever a player chose. Main thread only.
#pragma once

#include <functional>

#include "engine/core/EngineSystem.h"
#include "progress/PlayerSettings.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

class SettingsSystem : public engine::EngineSystem {
 public:
  using FullscreenSwitch = std::function<void(bool fullscreen)>;

  // Reads the stored settings (the defaults when `store` is null) and puts the window in the
  // stored fullscreen state. `engine` and `store` outlive this.
  SettingsSystem(engine::Engine& engine, engine::PreferenceStore* store, FullscreenSwitch setFullscreen);

  static constexpr double kNoticeSeconds = 2.0;

  const PlayerSettings& settings() const { return settings_; }
  // M has turned every sound off.
  bool soundOff() const { return soundOff_; }
  // Takes the new settings (brought into range), stores them and applies them now.
  void Change(const PlayerSettings& settings);

  void OnAnimate(double gameDelta, double realDelta) override;
  // The calibration stores the offset it accepts itself: the next scene starts from the store.
  void OnSceneUnloaded() override;

 private:
  // The volumes and the effects' mute, to the current scene.
  void ApplyToScene();

  engine::Engine& engine_;
  engine::PreferenceStore* store_;
  FullscreenSwitch setFullscreen_;
  PlayerSettings settings_;
  bool applyPending_ = true;
  bool soundOff_ = false;
  bool rereadPending_ = false;
};
