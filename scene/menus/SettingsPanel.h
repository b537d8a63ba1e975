// The settings panel's logic: each of its controls changes one of the player's settings by a
// step and the panel shows the values as they now stand. The changes go to the session's
// SettingsSystem, which stores and applies them; a session without one (a headless run) keeps
// them on the panel only. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "progress/PlayerSettings.h"

namespace engine {
class UIText;
}

class SettingsSystem;

class SettingsPanel : public engine::Component {
 public:
  // Set by the scene.
  engine::UIText* musicValue = nullptr;
  engine::UIText* effectsValue = nullptr;
  engine::UIText* muteLabel = nullptr;
  engine::UIText* fullscreenLabel = nullptr;
  engine::UIText* offsetValue = nullptr;

  void OnEnable() override { Refresh(); }
  // What changes while the panel is open without its controls (F11) shows at once.
  void OnFrame() override;

  void Open();
  void Close();
  void MusicDown() {
    Change([](PlayerSettings& s) { s.musicVolume -= PlayerSettings::kVolumeStep; });
  }
  void MusicUp() {
    Change([](PlayerSettings& s) { s.musicVolume += PlayerSettings::kVolumeStep; });
  }
  void EffectsDown() {
    Change([](PlayerSettings& s) { s.effectsVolume -= PlayerSettings::kVolumeStep; });
  }
  void EffectsUp() {
    Change([](PlayerSettings& s) { s.effectsVolume += PlayerSettings::kVolumeStep; });
  }
  void ToggleEffectsMute() {
    Change([](PlayerSettings& s) { s.effectsMuted = !s.effectsMuted; });
  }
  void ToggleFullscreen() {
    Change([](PlayerSettings& s) { s.fullscreen = !s.fullscreen; });
  }
  void OffsetDown() {
    Change([](PlayerSettings& s) { s.audioOffsetMs -= PlayerSettings::kOffsetStep; });
  }
  void OffsetUp() {
    Change([](PlayerSettings& s) { s.audioOffsetMs += PlayerSettings::kOffsetStep; });
  }

  // The settings the panel shows.
  PlayerSettings Current() const;

 private:
  SettingsSystem* System() const;
  template <typename Edit>
  void Change(Edit edit) {
    PlayerSettings next = Current();
    edit(next);
    Apply(next);
  }
  void Apply(const PlayerSettings& next);
  void Refresh();

  PlayerSettings local_;  // without a SettingsSystem
  PlayerSettings shown_;
};
