// Builds the menus over the court: the song list, the continue offer, the result screen and
// the loading overlay, each from its own builder, and the menu controller (with the game
// controller) on `managers` that switches them. Main thread only.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class MenuController;

class MenusBuilder {
 public:
  MenusBuilder() = delete;

  static MenuController& Build(engine::Scene& scene, engine::GameObject& managers);
};
