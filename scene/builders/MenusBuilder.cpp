/*
 * Puts both controllers on `managers`, then builds the panels and stores them in the menu
 * controller's fields, which is how it reaches them.
 */
#include "scene/builders/MenusBuilder.h"

#include "engine/core/GameObject.h"
#include "match/GameController.h"
#include "match/MenuController.h"
#include "scene/panels/ContinuePanelBuilder.h"
#include "scene/panels/LoadingPanelBuilder.h"
#include "scene/panels/ResultPanelBuilder.h"
#include "scene/panels/SongListPanelBuilder.h"

MenuController& MenusBuilder::Build(engine::Scene& scene, engine::GameObject& managers) {
  auto& menu = managers.AddComponent<MenuController>();
  managers.AddComponent<GameController>();
  const SongListPanelBuilder::Panels list = SongListPanelBuilder::Build(scene);
  menu.bg = list.background;
  menu.songLiist = list.songList;
  menu.continuePanel = &ContinuePanelBuilder::Build(scene);
  // The result panel takes the menu itself, so the controller has to be added before this call.
  menu.endGamePanel = &ResultPanelBuilder::Build(scene, menu);
  menu.loading = &LoadingPanelBuilder::Build(scene);
  return menu;
}
