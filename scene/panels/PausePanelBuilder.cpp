/*
 * Puts together the pause system's objects and connects them. A PauseMenu on a root object of its
 * own receives the clicks of the card and of the HUD's pause button, and holds pointers to the
 * card, the countdown and that button; it is created first, because the builders write into its
 * fields. The quit question has its own component on its own canvas, while key handling and focus
 * sit beside PauseMenu. What they open starts inactive.
 */
#include "scene/panels/PausePanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "match/MenuController.h"
#include "match/TutorialManager.h"
#include "music/MusicManager.h"
#include "scene/menus/FocusRingLook.h"
#include "scene/menus/MenuFocus.h"
#include "scene/menus/MenuKeys.h"
#include "scene/panels/PanelParts.h"
#include "scene/menus/PauseMenu.h"
#include "scene/menus/QuitQuestion.h"
#include "scene/menus/SettingsPanel.h"
#include "scene/hud/UIPanel.h"
#include "scene/Palette.h"
#include "scene/ScreenNames.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kCardButton{320.0f, 76.0f};

// Stores the canvas in pause.card, not the card panel, so that activating it brings up the veil
// and the card together.
void BuildCard(engine::Scene& scene, PauseMenu& pause) {
  GameObject& root = PanelParts::Canvas(scene, std::string(ScreenNames::kPause), PausePanelBuilder::kOrder);
  PanelParts::Backdrop(scene, "pauseVeil", root, Palette::kVeil);
  GameObject& card = PanelParts::Panel(scene, "pauseCard", root, Vec2(0.5f), Vec2(0.0f), {440.0f, 560.0f},
                                       Palette::kDeepInk, 36.0f, Palette::kRim, 3.0f);
  PanelParts::Text(scene, "pauseTitle", card, {0.5f, 0.0f}, {0.0f, 70.0f}, {400.0f, 60.0f}, "PAUSED", 52,
                   Palette::kGold);
  // Handlers are bound to the object that carries PauseMenu, not to the card, which is inactive
  // until it is opened.
  GameObject& self = pause.gameObject();
  // Buttons sit 100 apart and are 76 high, which leaves gaps of 24; the last is centred at 470 and
  // ends at 508 in a card 560 high.
  auto& resume = PanelParts::Button(scene, "Resume", card, {0.5f, 0.0f}, {0.0f, 170.0f}, kCardButton, "RESUME",
                                    Palette::kPlayGreen, 34);
  resume.onClick.Add(self, &PauseMenu::Resume);
  resume.gameObject().SetTag(MenuFocus::kDefaultTag);
  PanelParts::Button(scene, "Restart", card, {0.5f, 0.0f}, {0.0f, 270.0f}, kCardButton, "RESTART", Palette::kTeal, 30)
      .onClick.Add(self, &PauseMenu::Restart);
  PanelParts::Button(scene, "PauseSettings", card, {0.5f, 0.0f}, {0.0f, 370.0f}, kCardButton, "SETTINGS",
                     Palette::kSlate, 30)
      .onClick.Add(self, &PauseMenu::OpenSettings);
  PanelParts::Button(scene, "Songs", card, {0.5f, 0.0f}, {0.0f, 470.0f}, kCardButton, "SONGS", Palette::kSlate, 30)
      .onClick.Add(self, &PauseMenu::Songs);
  root.SetActive(false);
  pause.card = &root;
}

void BuildCountdown(engine::Scene& scene, PauseMenu& pause) {
  GameObject& root = PanelParts::Canvas(scene, "resumeCountdown", PausePanelBuilder::kOrder);
  // No press reaches the court while the numbers count.
  PanelParts::Backdrop(scene, "resumeCountdownVeil", root, Palette::kCountdownVeil);
  // A radius of 90 on a 180 square turns the panel into a circle; the anchor at 0.45 sets it
  // slightly above the middle.
  GameObject& ring = PanelParts::Panel(scene, "resumeCountdownRing", root, {0.5f, 0.45f}, Vec2(0.0f), {180.0f, 180.0f},
                                       Palette::kInk, 90.0f, Palette::kGold, 4.0f);
  pause.countdownText =
      &PanelParts::Text(scene, "resumeCountdownText", ring, Vec2(0.5f), Vec2(0.0f), {180.0f, 180.0f}, "", 110);
  root.SetActive(false);
  pause.countdown = &root;
}

QuitQuestion& BuildQuitQuestion(engine::Scene& scene) {
  GameObject& root = PanelParts::Canvas(scene, std::string(ScreenNames::kQuit), PausePanelBuilder::kQuitOrder);
  PanelParts::Backdrop(scene, "quitVeil", root, Palette::kMenuVeil);
  GameObject& card = PanelParts::Panel(scene, "quitCard", root, Vec2(0.5f), Vec2(0.0f), {440.0f, 300.0f},
                                       Palette::kDeepInk, 36.0f, Palette::kRim, 3.0f);
  PanelParts::Text(scene, "quitTitle", card, {0.5f, 0.0f}, {0.0f, 90.0f}, {400.0f, 60.0f}, "Quit Rally Beat?", 40,
                   Palette::kGold);
  // The component goes on the canvas itself, since both buttons name root as the object their
  // handlers belong to.
  auto& question = root.AddComponent<QuitQuestion>();
  PanelParts::Button(scene, "QuitYes", card, {0.5f, 0.0f}, {-100.0f, 210.0f}, {170.0f, 76.0f}, "YES",
                     Palette::kGiveUpRed, 32)
      .onClick.Add(root, &QuitQuestion::Yes);
  auto& no = PanelParts::Button(scene, "QuitNo", card, {0.5f, 0.0f}, {100.0f, 210.0f}, {170.0f, 76.0f}, "NO",
                                Palette::kPlayGreen, 32);
  no.onClick.Add(root, &QuitQuestion::No);
  no.gameObject().SetTag(MenuFocus::kDefaultTag);  // a stray Enter does not quit
  root.SetActive(false);
  return question;
}

// The ring around the focused control, over every screen: four gold edges, so the control
// shows through.
engine::RectTransform& BuildFocusRing(engine::Scene& scene) {
  GameObject& root = PanelParts::Canvas(scene, "focusRing", PausePanelBuilder::kFocusOrder);
  // Anchor and pivot are both the top-left corner, so the position is that of the frame's own
  // top-left corner on the canvas. 10 by 10 is just the size it starts with.
  GameObject& ring =
      PanelParts::Element(scene, "focusRingFrame", root, Vec2(0.0f), Vec2(0.0f), Vec2(10.0f), Vec2(0.0f));
  constexpr float kEdge = 5.0f;
  // A zero in size is the edge's long side, which is not settled here. stretchX says which side
  // that is, and sorts the edge into the matching list of FocusRingLook: across for top and
  // bottom, down for left and right.
  const struct {
    const char* name;
    Vec2 anchor, size;
    bool stretchX;
  } edges[] = {{"focusRingTop", {0.5f, 0.0f}, {0.0f, kEdge}, true},
               {"focusRingBottom", {0.5f, 1.0f}, {0.0f, kEdge}, true},
               {"focusRingLeft", {0.0f, 0.5f}, {kEdge, 0.0f}, false},
               {"focusRingRight", {1.0f, 0.5f}, {kEdge, 0.0f}, false}};
  auto& look = ring.AddComponent<FocusRingLook>();
  for (const auto& edge : edges) {
    // The anchor doubles as the pivot, which keeps an edge inside the frame: the right one hangs
    // by its right side and extends 5 inward.
    GameObject& bar = PanelParts::Element(scene, edge.name, ring, edge.anchor, Vec2(0.0f), edge.size, edge.anchor);
    bar.AddComponent<engine::UIImage>().SetColor(Palette::kGold);
    (edge.stretchX ? look.acrossEdges : look.downEdges).push_back(bar.GetComponent<engine::RectTransform>());
  }
  ring.SetActive(false);
  return *ring.GetComponent<engine::RectTransform>();
}

}  // namespace

PauseMenu& PausePanelBuilder::Build(engine::Scene& scene, GameObject& hud, MenuController& menu) {
  // On an object of its own that never goes inactive: the countdown runs on it.
  GameObject& keeper = scene.CreateObject("pauseMenu");
  auto& pause = keeper.AddComponent<PauseMenu>();
  // Looked up once, here, so the tutorial, music and settings objects have to be in the scene
  // already.
  pause.tutorial = scene.FindOne<Halvex::TutorialManager>();
  pause.music = scene.FindOne<MusicManager>();
  pause.menu = &menu;
  pause.settings = scene.FindOne<SettingsPanel>();
  BuildCard(scene, pause);
  BuildCountdown(scene, pause);

  // In the HUD's corner, under the top bar, where the play area's presses do not reach it.
  auto& button = PanelParts::Button(scene, "PauseButton", hud, {1.0f, 0.0f}, {-44.0f, 182.0f}, {60.0f, 60.0f}, "II",
                                    Palette::kInk, 28);
  button.onClick.Add(keeper, &PauseMenu::Pause);
  button.gameObject().SetActive(false);
  pause.pauseButton = &button.gameObject();

  // MenuKeys gets the same settings panel PauseMenu holds, plus the quit question and the menu's
  // song list, so keys and buttons act on the same objects.
  auto& keys = keeper.AddComponent<MenuKeys>();
  keys.pause = &pause;
  keys.quit = &BuildQuitQuestion(scene);
  keys.settings = pause.settings;
  keys.songList = menu.songLiist;
  // MenuFocus gets the frame's RectTransform, not the canvas: the frame is what starts inactive,
  // while its canvas stays active.
  keeper.AddComponent<MenuFocus>().ring = &BuildFocusRing(scene);
  return pause;
}
