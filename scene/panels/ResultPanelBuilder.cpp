#include "scene/panels/ResultPanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "match/EndGameScreen.h"
#include "match/MenuController.h"
#include "progress/StarsController.h"
#include "scene/panels/PanelParts.h"
#include "scene/panels/SuggestionsPanelBuilder.h"

using engine::GameObject;
using engine::Vec2;

GameObject& ResultPanelBuilder::Build(engine::Scene& scene, MenuController& menu) {
  GameObject& panel = PanelParts::Canvas(scene, "result", kOrder);
  PanelParts::Backdrop(scene, "resultVeil", panel, engine::Color::FromBytes(6, 10, 30, 240));

  GameObject& card = PanelParts::Panel(scene, "resultCard", panel, {0.5f, 0.0f}, {0.0f, 250.0f}, {480.0f, 420.0f},
                                       PanelParts::kDeepInk, 36.0f, PanelParts::kRim, 3.0f);
  auto& header = PanelParts::Text(scene, "resultHeader", card, {0.5f, 0.0f}, {0.0f, 70.0f}, {440.0f, 70.0f}, "", 56,
                                  PanelParts::kGold);
  auto& stars = card.AddComponent<StarsController>();
  stars.activableStars = PanelParts::StarRow(scene, "resultStars", card, {0.5f, 0.0f}, {0.0f, 180.0f}, 80.0f);

  auto& replay = PanelParts::Button(scene, "Replay", card, {0.5f, 0.0f}, {-105.0f, 330.0f}, {190.0f, 78.0f}, "REPLAY",
                                    PanelParts::kPlayGreen, 30);
  replay.onClick.Add(menu.gameObject(), &MenuController::OnReplayClick);
  auto& home = PanelParts::Button(scene, "Home", card, {0.5f, 0.0f}, {105.0f, 330.0f}, {190.0f, 78.0f}, "HOME",
                                  PanelParts::kTeal, 30);
  home.onClick.Add(menu.gameObject(), &MenuController::ResetMainMenu);

  SuggestionsPanelBuilder::Build(scene, panel, 560.0f);

  auto& screen = panel.AddComponent<EndGameScreen>();
  screen.headerText = &header;
  panel.SetActive(false);
  return panel;
}
