/*
 * Assembles the card's visible parts first, then attaches the components that point at them.
 * Presses on the two buttons go to SongPanel, while the unlock check decides which button is
 * active. No song is set here: the title starts empty, and SongPanelControls receives the name
 * prefixes together with the panel and both buttons.
 */
#include "scene/panels/SongPanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "progress/CheckIfSongUnlocked.h"
#include "progress/SongPanel.h"
#include "progress/StarsController.h"
#include "scene/menus/MenuFocus.h"
#include "scene/panels/PanelParts.h"
#include "scene/menus/SongPanelControls.h"
#include "scene/Palette.h"

using engine::GameObject;
using engine::Vec2;

GameObject& SongPanelBuilder::Build(engine::Scene& scene, const std::string& name, GameObject& parent,
                                    const std::string& playPrefix, const std::string& adsPrefix) {
  GameObject& panel = PanelParts::Panel(scene, name, parent, {0.5f, 0.0f}, Vec2(0.0f), kSize, Palette::kInk, 26.0f,
                                        Palette::kRim, 2.0f);
  auto& title = PanelParts::Text(scene, "title", panel, {0.0f, 0.0f}, {175.0f, 38.0f}, {310.0f, 50.0f}, "", 30);
  title.SetAlignment(engine::TextAlignment::Left);
  auto& stars = panel.AddComponent<StarsController>();
  stars.activableStars = PanelParts::StarRow(scene, "stars", panel, {0.0f, 0.0f}, {90.0f, 88.0f}, 30.0f);

  // Play and unlock share one position and size, so at most one of them may be active at a time.
  auto& play = PanelParts::Button(scene, "play", panel, {1.0f, 0.5f}, {-75.0f, 0.0f}, {120.0f, 64.0f}, "PLAY",
                                  Palette::kPlayGreen);
  auto& unlock = PanelParts::Button(scene, "unlock", panel, {1.0f, 0.5f}, {-75.0f, 0.0f}, {120.0f, 64.0f}, "AD",
                                    Palette::kAdPurple);
  PanelParts::Text(scene, "unlockHint", unlock.gameObject(), {0.5f, 1.0f}, {0.0f, 12.0f}, {160.0f, 22.0f}, "to unlock",
                   16, Palette::kSoftText);
  // Both start hidden, so neither shows before the check has picked one.
  play.gameObject().SetActive(false);
  unlock.gameObject().SetActive(false);

  auto& songPanel = panel.AddComponent<SongPanel>();
  songPanel.songTitle = &title;
  play.onClick.Add(panel, &SongPanel::PlayClicked);
  play.gameObject().SetTag(MenuFocus::kDefaultTag);
  unlock.onClick.Add(panel, &SongPanel::AdsClicked);

  auto& check = panel.AddComponent<CheckIfSongUnlocked>();
  // Each outcome sets both buttons, not just its own. A check that later gives the other answer
  // therefore swaps them instead of leaving two on top of each other.
  check.onCheckTrue.AddSetActive(play.gameObject(), true);
  check.onCheckTrue.AddSetActive(unlock.gameObject(), false);
  check.onCheckFalse.AddSetActive(unlock.gameObject(), true);
  check.onCheckFalse.AddSetActive(play.gameObject(), false);

  // The prefixes go in at construction; the pointers must refer to this card's own panel and
  // buttons.
  auto& names = panel.AddComponent<SongPanelControls>(playPrefix, adsPrefix);
  names.panel = &songPanel;
  names.playControl = &play.gameObject();
  names.adsControl = &unlock.gameObject();
  return panel;
}
