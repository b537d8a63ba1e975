// The match's pause: the card with RESUME, RESTART, SETTINGS and SONGS over the dimmed court,
// the 3-2-1 before play runs on, the pause button in the HUD's corner, the "Quit Rally Beat?"
// question over the song list, the keys that open and close them (see MenuKeys), and the
// keyboard's focus on every screen's controls (see MenuFocus). Built into the match scene after
// its HUD and menus. Main thread only.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class MenuController;
class PauseMenu;

class PausePanelBuilder {
 public:
  PausePanelBuilder() = delete;

  // Over the tutorial overlay and the song list, under the settings panel it opens.
  static constexpr int kOrder = 28;
  // Over the song list and the settings panel, under the loading overlay.
  static constexpr int kQuitOrder = 35;
  // The focus ring, over every screen.
  static constexpr int kFocusOrder = 99;

  // `hud` is the HUD's canvas (the pause button goes in its corner).
  static PauseMenu& Build(engine::Scene& scene, engine::GameObject& hud, MenuController& menu);
};
