// On the song list: when it shows after a calibration that was opened from the settings panel,
// the panel opens again over it, so ACCEPT (or back) returns the player where they came from.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

class SettingsPanel;

class SettingsReturn : public engine::Component {
 public:
  SettingsPanel* settings = nullptr;  // set by the scene

  void OnEnable() override;
};
