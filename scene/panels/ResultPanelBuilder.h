// Builds the result screen: a card with the header ("GOOD JOB!" or "TRY AGAIN"), the three
// stars of the play-through, the replay and home controls, and the song suggestions below.
// Inactive at scene start; the menu opens it when a song is completed. Main thread only.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class MenuController;

class ResultPanelBuilder {
 public:
  ResultPanelBuilder() = delete;

  static constexpr int kOrder = 31;

  // Replay and home call `menu`.
  static engine::GameObject& Build(engine::Scene& scene, MenuController& menu);
};
