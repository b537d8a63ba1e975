// Names a song panel's two controls after the panel's song once it has one ("Play:Sunrise
// Drive", "Unlock:Low Tide"), so that the headless runner and tests find a song's control by
// name. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class SongPanel;

class SongPanelControls : public engine::Component {
 public:
  SongPanelControls(std::string playPrefix, std::string adsPrefix)
      : playPrefix_(std::move(playPrefix)), adsPrefix_(std::move(adsPrefix)) {}

  // Set by the scene.
  SongPanel* panel = nullptr;
  engine::GameObject* playControl = nullptr;
  engine::GameObject* adsControl = nullptr;

  void OnFrame() override;
  void RemapCopiedReferences(const engine::CopyMap& map) override;

 private:
  std::string playPrefix_;
  std::string adsPrefix_;
  std::string named_;
};
