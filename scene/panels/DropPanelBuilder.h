// Builds what the song list shows of a song file dropped on the window: the panel of the song
// being imported (its title, what the importer is doing, a progress bar), the same size as a
// song's panel so it takes the new song's place in the list, and a one-line notice along the
// bottom of the screen for a file that cannot become a song, or a song that is ready, and the
// question a file asks when a song of its title is already in the list; the window's notice
// that progress is not being saved is built the same way. Main thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "scene/Palette.h"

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
  // The notices' lines by what they tell, for the front-ends that raise them.
  static constexpr engine::Color kRefusedColor = Palette::kWarning;
  static constexpr engine::Color kReadyColor = Palette::kReady;
  // The preference store in trouble: progress is not being saved.
  static constexpr engine::Color kTroubleColor = Palette::kWarning;
  // The notice's strip, opaque.
  static constexpr engine::Color kNoticeFill = Palette::kDeepInk;

  struct ImportPanel {
    engine::GameObject* panel;
    engine::UIText* title;
    engine::UIText* stage;
    engine::UIImage* bar;  // its fill amount is the share done
  };
  // The panel of the import, under `content` (the song list's scrolling content).
  static ImportPanel BuildImport(engine::Scene& scene, engine::GameObject& content);
  // The notice as a root canvas object of its own named `name`, its parts named after it
  // (name + "Strip", "Edge", "Text").
  static engine::GameObject& BuildNotice(engine::Scene& scene, const std::string& name, const std::string& line,
                                         const engine::Color& color);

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
