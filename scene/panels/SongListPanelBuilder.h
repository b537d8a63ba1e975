// Builds the main menu: the menu background and the song list over it, a header, the scrolling
// list of song panels (copied from an inactive template, one per song of the configuration)
// and a footer that covers what scrolls out of view. Both start inactive; the menu shows them.
// Main thread only.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class SongListPanelBuilder {
 public:
  SongListPanelBuilder() = delete;

  // Canvas sort orders: the background, then the list over it.
  static constexpr int kBackgroundOrder = 20;
  static constexpr int kListOrder = 21;

  struct Panels {
    engine::GameObject* background;
    engine::GameObject* songList;
  };
  static Panels Build(engine::Scene& scene);
};
