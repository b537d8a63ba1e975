// What back (Escape, a controller's B) and pause (P, Space, a controller's Start) mean on
// whatever shows, decided once a frame so one press does one thing:
//   - an ad is up: nothing (it is answered on its card);
//   - the settings panel is open: back closes it;
//   - the quit question is up: back answers NO;
//   - the pause card is up: back or pause resumes;
//   - a match is under way: back or pause pauses it;
//   - the song list shows: back asks "Quit Rally Beat?".
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class PauseMenu;
class QuitQuestion;
class SettingsPanel;

class MenuKeys : public engine::Component {
 public:
  // Set by the scene.
  PauseMenu* pause = nullptr;
  QuitQuestion* quit = nullptr;
  SettingsPanel* settings = nullptr;
  engine::GameObject* songList = nullptr;

  void OnFrame() override;

 private:
  bool AdShowing() const;
};
