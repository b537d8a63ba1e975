// The colon between the two scores of the HUD's scoreboard. The rival's text brings a colon of
// its own after the player's first miss (":  45"); the board then hides its divider and moves
// the rival's text so that its colon takes the divider's place, and the board reads "15 :  45",
// never with two colons. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class UIText;
}  // namespace engine

class ScoreDivider : public engine::Component {
 public:
  // Set by the scene.
  engine::GameObject* divider = nullptr;
  engine::UIText* rivalScore = nullptr;
  // The x of the rival text's left edge, in the scoreboard: after the divider for a plain
  // number, and where the divider stands for a text starting with its own colon.
  float plainX = 0.0f;
  float ownColonX = 0.0f;

  void OnFrame() override;
};
