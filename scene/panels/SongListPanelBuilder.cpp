#include "scene/panels/SongListPanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIScrollView.h"
#include "progress/SongList.h"
#include "scene/calibration/CalibrationSceneBuilder.h"
#include "scene/panels/PanelParts.h"
#include "scene/builders/SceneSwitch.h"
#include "scene/menus/ScrollHint.h"
#include "scene/menus/SettingsPanel.h"
#include "scene/panels/SettingsPanelBuilder.h"
#include "scene/menus/SettingsReturn.h"
#include "scene/panels/SongPanelBuilder.h"
#include "scene/hud/UIPanel.h"
#include "scene/Palette.h"
#include "scene/ScreenNames.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kWidth = engine::Canvas::kReferenceWidth;
constexpr float kHeight = engine::Canvas::kReferenceHeight;
constexpr float kListTop = 190.0f;
constexpr float kListBottom = 900.0f;
// The header's controls line up with the edges of the song panels below them.
constexpr Vec2 kHeaderControlSize{112.0f, 44.0f};
constexpr float kHeaderControlX = (kWidth - SongPanelBuilder::kSize.x + kHeaderControlSize.x) / 2.0f;

// The "Sync" control at the left of the header, beside "Choose a song": it opens the latency
// calibration.
void AddSyncControl(engine::Scene& scene, GameObject& header) {
  auto& sync = PanelParts::Button(scene, "syncControl", header, {0.0f, 0.0f}, {kHeaderControlX, 140.0f},
                                  kHeaderControlSize, "SYNC", Palette::kTeal, 16);
  SceneSwitch::OpenOnClick(scene, sync, header, "openCalibration", CalibrationSceneBuilder::kSceneName);
}

// The "Settings" control at the right of the header, and the panel it opens over the list.
void AddSettingsEntry(engine::Scene& scene, GameObject& header, GameObject& list) {
  SettingsPanel& settings = SettingsPanelBuilder::Build(scene);
  list.AddComponent<SettingsReturn>().settings = &settings;
  PanelParts::Button(scene, "Settings", header, {1.0f, 0.0f}, {-kHeaderControlX, 140.0f}, kHeaderControlSize,
                     "SETTINGS", Palette::kSlate, 16)
      .onClick.Add(settings.gameObject(), &SettingsPanel::Open);
}

}  // namespace

SongListPanelBuilder::Panels SongListPanelBuilder::Build(engine::Scene& scene) {
  GameObject& background = PanelParts::Canvas(scene, "menuBackground", kBackgroundOrder);
  // The whole screen, taking every press that no control of the list takes: the court below
  // never sees a press on the menu.
  PanelParts::Backdrop(scene, "menuBackdrop", background, Palette::kBackdrop);
  background.SetActive(false);

  GameObject& list = PanelParts::Canvas(scene, std::string(ScreenNames::kSongList), kListOrder);
  // The list's viewport and the content that slides inside it.
  GameObject& viewport = PanelParts::Element(scene, "songScroll", list, {0.5f, 0.0f}, {0.0f, kListTop},
                                             {kWidth, kListBottom - kListTop}, {0.5f, 0.0f});
  viewport.AddComponent<engine::UIButton>();  // a drag between panels still scrolls
  auto& scroll = viewport.AddComponent<engine::UIScrollView>();
  GameObject& content =
      PanelParts::Element(scene, "songContent", viewport, {0.5f, 0.0f}, Vec2(0.0f), {kWidth, 0.0f}, {0.5f, 0.0f});
  content.AddComponent<engine::UIVerticalLayout>(16.0f, 8.0f);
  scroll.content = content.GetComponent<engine::RectTransform>();

  // Header and footer come after the content, so they cover what has scrolled past them.
  GameObject& header =
      PanelParts::Element(scene, "songListHeader", list, {0.5f, 0.0f}, Vec2(0.0f), {kWidth, kListTop}, {0.5f, 0.0f});
  header.AddComponent<UIPanel>(Palette::kBackdrop, 0.0f);
  PanelParts::Text(scene, "gameTitle", header, {0.5f, 0.0f}, {0.0f, 70.0f}, {500.0f, 80.0f}, "RALLY BEAT", 64,
                   Palette::kGold);
  PanelParts::Text(scene, "songListTitle", header, {0.5f, 0.0f}, {0.0f, 140.0f}, {500.0f, 40.0f}, "Choose a song", 26,
                   Palette::kSoftText);
  AddSyncControl(scene, header);
  AddSettingsEntry(scene, header, list);
  GameObject& footer = PanelParts::Element(scene, "songListFooter", list, {0.5f, 1.0f}, Vec2(0.0f),
                                           {kWidth, kHeight - kListBottom}, {0.5f, 1.0f});
  footer.AddComponent<UIPanel>(Palette::kBackdrop, 0.0f);
  auto& hint = footer.AddComponent<ScrollHint>();
  hint.scroll = &scroll;
  hint.hint = &PanelParts::Text(scene, "songListHint", footer, Vec2(0.5f), Vec2(0.0f), {500.0f, 40.0f},
                                "Drag or scroll for more songs", 20, Palette::kSoftText)
                   .gameObject();

  // The template every panel of the list is copied from; it stays hidden.
  GameObject& songPanel = SongPanelBuilder::Build(scene, "songPanel", list, "Play:", "Unlock:");
  songPanel.SetActive(false);
  auto& songList = list.AddComponent<SongList>();
  songList.songPanel = &songPanel;
  songList.scollPanel = &content.transform();
  list.SetActive(false);
  return {&background, &list};
}
