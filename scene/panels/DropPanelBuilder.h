// Builds what the song list shows of a song file dropped on the window: the panel of the song
// being imported (its title, what the importer is doing, a progress bar), the same size as a
// song's panel so it takes the new song's place in the list, and a one-line notice along the
// bottom of the screen for a file that cannot become a song, or a song that is ready, and the
// question a file asks when a song of its title is already in the list. Main thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"

namespace engine {
class GameObject;
class Scene;
class UIButton;
class UIImage;
class UIText;
}  // namespace engine

class DropPanelBuilder {
 public:
  DropPanelBuilder() = delete;

  // Over every screen of the game.
  static constexpr int kNoticeOrder = 90;
  static constexpr engine::Color kRefusedColor = engine::Color::FromBytes(255, 170, 90);
  static constexpr engine::Color kReadyColor = engine::Color::FromBytes(120, 230, 160);
  // The notice's strip, opaque.
  static constexpr engine::Color kNoticeFill = engine::Color::FromBytes(10, 14, 30);

  struct ImportPanel {
    engine::GameObject* panel;
    engine::UIText* title;
    engine::UIText* stage;
    engine::UIImage* bar;  // its fill amount is the share done
  };
  // The panel of the import, under `content` (the song list's scrolling content).
  static ImportPanel BuildImport(engine::Scene& scene, engine::GameObject& content);
  // The notice as a root canvas object of its own.
  static engine::GameObject& BuildNotice(engine::Scene& scene, const std::string& line, const engine::Color& color);

  struct Question {
    engine::GameObject* canvas;
    engine::UIButton* replace;  // none when the song there cannot be replaced
    engine::UIButton* keepBoth;
    engine::UIButton* cancel;
  };
  // The question along the bottom of the screen, over every screen: the line, then REPLACE
  // (when offered), KEEP BOTH and CANCEL; the caller wires the buttons.
  static Question BuildQuestion(engine::Scene& scene, const std::string& line, bool offerReplace);
};
