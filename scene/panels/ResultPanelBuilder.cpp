#include "scene/panels/ResultPanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "match/EndGameScreen.h"
#include "match/MenuController.h"
#include "progress/StarsController.h"
#include "scene/menus/MenuFocus.h"
#include "scene/panels/PanelParts.h"
#include "scene/panels/SuggestionsPanelBuilder.h"
#include "scene/Palette.h"
#include "scene/ScreenNames.h"

using engine::GameObject;
using engine::Vec2;

GameObject& ResultPanelBuilder::Build(engine::Scene& scene, MenuController& menu) {
  GameObject& panel = PanelParts::Canvas(scene, std::string(ScreenNames::kResult), kOrder);
  // Opaque: the continue offer stays active behind the result after NO THANKS, and its last
  // number must not show through.
  PanelParts::Backdrop(scene, "resultVeil", panel, Palette::kBackdrop);

  // The stars lead the card and the header follows them in a quieter voice, so "TRY AGAIN" under
  // two lit stars reads as an invitation to beat them, not as a failure; the line under it says
  // how the run stands against the song's best.
  GameObject& card = PanelParts::Panel(scene, "resultCard", panel, {0.5f, 0.0f}, {0.0f, 250.0f}, {480.0f, 440.0f},
                                       Palette::kDeepInk, 36.0f, Palette::kRim, 3.0f);
  auto& stars = card.AddComponent<StarsController>();
  stars.activableStars = PanelParts::StarRow(scene, "resultStars", card, {0.5f, 0.0f}, {0.0f, 85.0f}, 100.0f);
  auto& header = PanelParts::Text(scene, "resultHeader", card, {0.5f, 0.0f}, {0.0f, 185.0f}, {440.0f, 56.0f}, "", 44,
                                  Palette::kText);
  auto& best = PanelParts::Text(scene, "resultBest", card, {0.5f, 0.0f}, {0.0f, 245.0f}, {440.0f, 44.0f}, "", 32,
                                Palette::kGold);

  auto& replay = PanelParts::Button(scene, "Replay", card, {0.5f, 0.0f}, {-105.0f, 355.0f}, {190.0f, 78.0f}, "REPLAY",
                                    Palette::kPlayGreen, 30);
  replay.onClick.Add(menu.gameObject(), &MenuController::OnReplayClick);
  replay.gameObject().SetTag(MenuFocus::kDefaultTag);
  auto& home = PanelParts::Button(scene, "Home", card, {0.5f, 0.0f}, {105.0f, 355.0f}, {190.0f, 78.0f}, "HOME",
                                  Palette::kTeal, 30);
  home.onClick.Add(menu.gameObject(), &MenuController::ResetMainMenu);

  SuggestionsPanelBuilder::Build(scene, panel, 575.0f);

  auto& screen = panel.AddComponent<EndGameScreen>();
  screen.headerText = &header;
  screen.bestText = &best;
  panel.SetActive(false);
  return panel;
}
