/*
 * Lays out the settings card and connects it to a SettingsPanel component on the canvas. Two local
 * helpers build the rows' controls, bind their clicks to SettingsPanel methods and return the text
 * that shows the setting, empty at first; Build stores those texts in the component's fields. The
 * component has to be added before the rows, since the helpers bind to its object. Calibration is
 * the control that leaves for another scene.
 */
#include "scene/panels/SettingsPanelBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "scene/calibration/CalibrationSceneBuilder.h"
#include "scene/calibration/LatencyCalibration.h"
#include "scene/panels/PanelParts.h"
#include "scene/builders/SceneSwitch.h"
#include "scene/menus/SettingsPanel.h"
#include "scene/Palette.h"
#include "scene/ScreenNames.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Measured from the card's left side; kLabelX is a left edge, the others are centres. With steps
// 60 wide and a value 90 wide the controls touch: 240 to 300, 300 to 390 and 390 to 450, ending 30
// short of the card's width of 480.
constexpr float kLabelX = 30.0f;
constexpr float kDownX = 270.0f;
constexpr float kValueX = 345.0f;
constexpr float kUpX = 420.0f;
constexpr Vec2 kStepSize{60.0f, 56.0f};

engine::UIText& Label(engine::Scene& scene, const std::string& name, GameObject& card, float y,
                      const std::string& text) {
  // Half the width of 220 is added because the box is placed by its centre: 30 + 110 = 140, so the
  // text starts at 30.
  auto& label = PanelParts::Text(scene, name, card, Vec2(0.0f), {kLabelX + 110.0f, y}, {220.0f, 40.0f}, text, 26);
  label.SetAlignment(engine::TextAlignment::Left);
  return label;
}

// The minus sign (U+2212), as wide and as high as the plus; a hyphen is a short dash.
constexpr const char* kMinus = "\xe2\x88\x92";

// A row of the card: its label, a - control, the value and a + control; returns the value's text.
template <typename Down, typename Up>
engine::UIText& StepRow(engine::Scene& scene, GameObject& card, SettingsPanel& panel, const std::string& name, float y,
                        const std::string& label, Down down, Up up) {
  Label(scene, name + "Label", card, y, label);
  PanelParts::Button(scene, name + "Down", card, Vec2(0.0f), {kDownX, y}, kStepSize, kMinus, Palette::kSlate, 32)
      .onClick.Add(panel.gameObject(), down);
  auto& value = PanelParts::Text(scene, name + "Value", card, Vec2(0.0f), {kValueX, y}, {90.0f, 40.0f}, "", 21);
  PanelParts::Button(scene, name + "Up", card, Vec2(0.0f), {kUpX, y}, kStepSize, "+", Palette::kSlate, 32)
      .onClick.Add(panel.gameObject(), up);
  return value;
}

// A control whose label says the state it is in; returns the label's text.
template <typename Toggle>
engine::UIText& ToggleButton(engine::Scene& scene, GameObject& card, SettingsPanel& panel, const std::string& name,
                             float y, Toggle toggle) {
  PanelParts::Button(scene, name, card, Vec2(0.0f), {kValueX, y}, {190.0f, 56.0f}, "", Palette::kTeal, 24)
      .onClick.Add(panel.gameObject(), toggle);
  // PanelParts::Button returns the control, not its label, so the label is found by the name it
  // was given. That name must be unique in the scene: a StepRow of the same name would also make a
  // "Label" object.
  return *scene.FindObject(name + "Label")->GetComponent<engine::UIText>();
}

}  // namespace

SettingsPanel& SettingsPanelBuilder::Build(engine::Scene& scene) {
  GameObject& root = PanelParts::Canvas(scene, std::string(ScreenNames::kSettingsObject), kOrder);
  PanelParts::Backdrop(scene, "settingsVeil", root, Palette::kMenuVeil);
  GameObject& card = PanelParts::Panel(scene, "settingsCard", root, Vec2(0.5f), Vec2(0.0f), {480.0f, 790.0f},
                                       Palette::kDeepInk, 36.0f, Palette::kRim, 3.0f);
  PanelParts::Text(scene, "settingsTitle", card, {0.5f, 0.0f}, {0.0f, 60.0f}, {420.0f, 60.0f}, "SETTINGS", 48,
                   Palette::kGold);

  auto& panel = root.AddComponent<SettingsPanel>();
  panel.musicValue =
      &StepRow(scene, card, panel, "Music", 160.0f, "Music", &SettingsPanel::MusicDown, &SettingsPanel::MusicUp);
  panel.effectsValue = &StepRow(scene, card, panel, "Effects", 250.0f, "Effects", &SettingsPanel::EffectsDown,
                                &SettingsPanel::EffectsUp);
  panel.muteLabel = &ToggleButton(scene, card, panel, "EffectsMute", 320.0f, &SettingsPanel::ToggleEffectsMute);

  // Named "Title" because the toggle beside it creates "FullscreenLabel" and looks it up by that
  // name.
  Label(scene, "FullscreenTitle", card, 420.0f, "Fullscreen");
  panel.fullscreenLabel = &ToggleButton(scene, card, panel, "Fullscreen", 420.0f, &SettingsPanel::ToggleFullscreen);
  // The button spans 392 to 448 and this hint 450 to 474, so they sit close without overlapping.
  PanelParts::Text(scene, "FullscreenHint", card, Vec2(0.0f), {kValueX, 462.0f}, {190.0f, 24.0f}, "or press F11", 16,
                   Palette::kSoftText);

  panel.offsetValue = &StepRow(scene, card, panel, "Offset", 530.0f, "Sync offset", &SettingsPanel::OffsetDown,
                               &SettingsPanel::OffsetUp);
  // The calibration measures the offset by taps to a click; it is a scene of its own.
  auto& calibrate = PanelParts::Button(scene, "Calibrate", card, Vec2(0.0f), {kValueX, 600.0f}, {190.0f, 56.0f},
                                       "CALIBRATE", Palette::kTeal, 22);
  // A static flag, so it outlives this scene's objects and can tell the calibration scene where it
  // was opened from. Its handler is added before the button is given to SceneSwitch.
  calibrate.onClick.Add(card, [](GameObject&) { LatencyCalibration::openedFromSettings = true; });
  SceneSwitch::OpenOnClick(scene, calibrate, card, "settingsOpenCalibration", CalibrationSceneBuilder::kSceneName);
  PanelParts::Text(scene, "CalibrateHint", card, Vec2(0.0f), {kValueX, 642.0f}, {190.0f, 24.0f}, "tap to a click", 16,
                   Palette::kSoftText);

  // Anchored to the bottom edge: -70 puts its centre at 720 in a card 790 high.
  PanelParts::Button(scene, "SettingsBack", card, {0.5f, 1.0f}, {0.0f, -70.0f}, {260.0f, 72.0f}, "BACK",
                     Palette::kPlayGreen, 30)
      .onClick.Add(root, &SettingsPanel::Close);
  root.SetActive(false);
  return panel;
}
