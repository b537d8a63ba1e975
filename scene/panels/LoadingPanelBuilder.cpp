/*
 * Stacks a full-screen backdrop and a centred message card on one canvas, attaches LoadingPanel to
 * it and returns it inactive, so it shows only once something activates it. The backdrop is a
 * press catcher, so presses do not reach screens under it meanwhile.
 */
#include "scene/panels/LoadingPanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "match/LoadingPanel.h"
#include "scene/panels/PanelParts.h"
#include "scene/Palette.h"
#include "scene/ScreenNames.h"

using engine::GameObject;
using engine::Vec2;

GameObject& LoadingPanelBuilder::Build(engine::Scene& scene) {
  GameObject& overlay = PanelParts::Canvas(scene, std::string(ScreenNames::kLoading), kOrder);
  PanelParts::Backdrop(scene, "loadingVeil", overlay, Palette::kBackdrop);
  GameObject& card = PanelParts::Panel(scene, "loadingCard", overlay, Vec2(0.5f), Vec2(0.0f), {360.0f, 120.0f},
                                       Palette::kInk, 30.0f, Palette::kRim, 3.0f);
  PanelParts::Text(scene, "loadingText", card, Vec2(0.5f), Vec2(0.0f), {340.0f, 100.0f}, "Loading...", 40);
  overlay.AddComponent<LoadingPanel>();
  overlay.SetActive(false);
  return overlay;
}
