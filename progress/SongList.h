// The catalog of the main menu: one song panel per song of the game configuration (the bundled
// songs, then the player's own), copied from a template under the scrolling content when the
// list first becomes active. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "music/SongData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class GameConfig;

class SongList : public engine::Component {
 public:
  GameConfig* gameConfig = nullptr;
  // Set by the scene: the panel template (kept inactive) and the content the panels go under.
  engine::GameObject* songPanel = nullptr;
  engine::Transform* scollPanel = nullptr;

  void Inject(engine::Injector& in) override;
  void OnStart() override;
  void UpdateMySongList(const std::vector<Halvex::SongDataRef>& newSongDatas);
  void CreateNewSongPanel(Halvex::SongDataRef dat);
  void ScrollUp() {}
};
