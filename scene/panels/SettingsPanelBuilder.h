// Builds the settings panel the song list opens: music volume and effects volume with their
// - and + controls and the effects' mute, fullscreen on or off, the sync offset with - and +
// and a control that opens the calibration, and a control back to the list. It starts hidden,
// over the song list. Main thread only.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class SettingsPanel;

class SettingsPanelBuilder {
 public:
  SettingsPanelBuilder() = delete;

  // Over the song list (see SongListPanelBuilder).
  static constexpr int kOrder = 30;

  static SettingsPanel& Build(engine::Scene& scene);
};
