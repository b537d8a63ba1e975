// Builds one song panel: a rounded card with the song's title, its three star slots under a
// StarsController, a play control (shown for an unlocked song) and an advertisement control
// (shown for a locked one), chosen by the panel's unlock check. The song list copies one such
// panel per song from a template; the result screen places its suggestion panels directly.
// Main thread only.
#pragma once

#include <string>

#include "engine/base/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class SongPanelBuilder {
 public:
  SongPanelBuilder() = delete;

  static constexpr engine::Vec2 kSize{470.0f, 120.0f};

  // The panel under `parent`; its controls are named `playPrefix` / `adsPrefix` followed by the
  // title of the song it gets.
  static engine::GameObject& Build(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                   const std::string& playPrefix, const std::string& adsPrefix);
};
