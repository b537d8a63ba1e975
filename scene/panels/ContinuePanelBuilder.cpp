#include "scene/panels/ContinuePanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "match/ContinueButton.h"
#include "match/CountDown.h"
#include "match/CountDownAnimation.h"
#include "match/NoThanks.h"
#include "scene/menus/MenuFocus.h"
#include "scene/panels/PanelParts.h"
#include "scene/hud/UIPanel.h"
#include "scene/Palette.h"
#include "scene/ScreenNames.h"

using engine::GameObject;
using engine::Vec2;

GameObject& ContinuePanelBuilder::Build(engine::Scene& scene) {
  GameObject& panel = PanelParts::Canvas(scene, std::string(ScreenNames::kContinue), kOrder);
  // The court dims behind the offer, and no press reaches it while the offer is open.
  PanelParts::Backdrop(scene, "continueVeil", panel, Palette::kVeil);

  GameObject& card = PanelParts::Panel(scene, "continueCard", panel, {0.5f, 0.5f}, {0.0f, 40.0f}, {460.0f, 600.0f},
                                       Palette::kDeepInk, 36.0f, Palette::kRim, 3.0f);
  PanelParts::Text(scene, "continueTitle", card, {0.5f, 0.0f}, {0.0f, 70.0f}, {420.0f, 60.0f}, "CONTINUE?", 52,
                   Palette::kGold);
  PanelParts::Text(scene, "continueHint", card, {0.5f, 0.0f}, {0.0f, 130.0f}, {420.0f, 40.0f}, "Watch an ad to play on",
                   24, Palette::kSoftText);

  GameObject& counter = PanelParts::Element(scene, "countdown", card, {0.5f, 0.0f}, {0.0f, 255.0f}, {160.0f, 160.0f});
  // A square rounded by half its side: a circle.
  counter.AddComponent<UIPanel>(Palette::kInk, 80.0f, Palette::kGold, 4.0f);
  auto& number = PanelParts::Text(scene, "countdownText", counter, Vec2(0.5f), Vec2(0.0f), {160.0f, 160.0f}, "", 110);
  auto& countDown = counter.AddComponent<CountDown>();
  countDown.initialValue = kFirstNumber;
  countDown.minimalValue = kLastNumber;
  auto& shown = counter.AddComponent<CountDownAnimation>();
  shown.myCountDown = &countDown;
  shown.text = &number;

  auto& continueControl = PanelParts::Button(scene, "Continue", card, {0.5f, 0.0f}, {0.0f, 420.0f}, {340.0f, 84.0f},
                                             "CONTINUE", Palette::kPlayGreen, 36);
  continueControl.gameObject().AddComponent<ContinueButton>();
  continueControl.onClick.Add(continueControl.gameObject(), &ContinueButton::OnContinueClicked);
  continueControl.gameObject().SetTag(MenuFocus::kDefaultTag);

  auto& noThanksControl = PanelParts::Button(scene, "NoThanks", card, {0.5f, 0.0f}, {0.0f, 530.0f}, {260.0f, 64.0f},
                                             "NO THANKS", Palette::kDeclineGrey, 26);
  auto& noThanks = panel.AddComponent<NoThanks>();
  noThanks.myCountDown = &countDown;
  noThanks.myButton = &noThanksControl.gameObject();
  noThanksControl.onClick.Add(panel, &NoThanks::NoThanksButtonClicked);

  panel.SetActive(false);
  return panel;
}
