/*
 * Shows an ad as a card on its own canvas and passes the player's presses to the mediation.
 * Present picks the answer and builds the card, Update refreshes the countdown and reads presses,
 * and Dismiss takes the card down. The weak root_ tells whether the card still exists. The raw
 * pointers card_, skip_ and countdown_ point into the same object tree, so they may be used only
 * after root_ has been checked.
 */
#include "scene/session/AdOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ads/AdMediation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "scene/hud/UIPanel.h"
#include "scene/Palette.h"
#include "scene/ScreenNames.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

GameObject& Element(engine::Scene& scene, const char* name, GameObject& parent, const Vec2& position,
                    const Vec2& size) {
  GameObject& object = scene.CreateObject(name, &parent.transform());
  object.AddComponent<engine::RectTransform>(Vec2(0.5f), position, size);
  return object;
}

// The width is fixed at 400, which leaves 30 on either side within the card's 460.
engine::UIText& Label(engine::Scene& scene, const char* name, GameObject& parent, const Vec2& position, float height,
                      const std::string& text, int fontSize, const Color& color) {
  auto& label = Element(scene, name, parent, position, {400.0f, height}).AddComponent<engine::UIText>(text, fontSize);
  label.SetColor(color);
  return label;
}

}  // namespace

// The qualified name makes plain that no override in a derived class runs here: during destruction
// a virtual call would reach this version anyway.
AdOverlay::~AdOverlay() { AdOverlay::Dismiss(); }

std::string AdOverlay::CountdownText(const engine::AdShow& show) {
  // Rounding up keeps the last second at 1 until it is over: 4.2 gives 5. The small slack keeps a
  // sum such as 5.0000000001 from showing as 6.
  return "Ends in " + std::to_string(static_cast<int>(std::ceil(show.SecondsLeft() - 1e-9)));
}

engine::AdAnswer AdOverlay::Present(const engine::AdShow& show) {
  const engine::AdAnswer answer = policy_.value_or(engine::AdAnswer::Accept);
  // Returning before Build leaves root_ empty, so a failed show never counts as showing. A Skip
  // answer does build the card.
  if (answer == engine::AdAnswer::Fail) return answer;
  shownFrame_ = engine_.time().frameCount();
  Build(show);
  return answer;
}

void AdOverlay::Update(const engine::AdShow& show) {
  if (!root_) Build(show);  // a reload took the card away
  // Build makes nothing while the engine has no scene. The next Update then tries again.
  if (!root_) return;
  countdown_->SetText(CountdownText(show));
  if (!policy_) ReadPress();
}

void AdOverlay::Dismiss() {
  // After a reload the weak reference is empty and there is nothing to destroy, so Dismiss can be
  // called with or without a card, as the destructor does.
  if (engine::RectTransform* root = root_.Get()) root->scene().Destroy(root->gameObject());
  root_.Reset();
  card_ = skip_ = nullptr;
  countdown_ = nullptr;
}

void AdOverlay::Build(const engine::AdShow& show) {
  engine::Scene* scene = engine_.scene();
  if (!scene) return;
  GameObject& root = scene->CreateObject(std::string(ScreenNames::kAdObject));
  root.AddComponent<engine::Canvas>(kSortOrder);
  auto& rootRect = root.AddComponent<engine::RectTransform>(
      Vec2(0.5f), Vec2(0.0f), Vec2(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight));
  root.AddComponent<UIPanel>(Palette::kAdVeil, 0.0f);
  // A control over the whole screen that does nothing: presses while the ad shows reach neither
  // the panels beneath nor the play area.
  root.AddComponent<engine::UIButton>();

  GameObject& card = Element(*scene, "adCard", root, Vec2(0.0f), {460.0f, 560.0f});
  card.AddComponent<UIPanel>(Palette::kSolidInk, 30.0f, Palette::kRim, 3.0f);
  Label(*scene, "adTitle", card, {0.0f, -200.0f}, 60.0f, "ADVERTISEMENT", 40, Palette::kGold);
  const bool rewarded = show.format == engine::AdFormat::RewardedVideo;
  Label(*scene, "adBody", card, {0.0f, -70.0f}, 140.0f,
        rewarded ? "This is an advertisement.\nWatch it to the end\nfor your reward." : "This is an advertisement.", 28,
        Palette::kText);
  countdown_ = &Label(*scene, "adCountdown", card, {0.0f, 70.0f}, 60.0f, CountdownText(show), 34, Palette::kText);
  // Cleared first because a rebuild may follow a reload: without this, a show that cannot be
  // skipped would keep a pointer into the old scene.
  skip_ = nullptr;
  if (show.Skippable()) {
    GameObject& skip = Element(*scene, "adSkip", card, {0.0f, 190.0f}, {300.0f, 70.0f});
    skip.AddComponent<UIPanel>(Palette::kGiveUpRed, 24.0f);
    Label(*scene, "adSkipText", skip, Vec2(0.0f), 60.0f, "Skip (no reward)", 28, Palette::kText);
    skip_ = skip.GetComponent<engine::RectTransform>();
  }
  card_ = card.GetComponent<engine::RectTransform>();
  // Set last, once the pointers that go with it are filled in.
  root_ = &rootRect;
}

void AdOverlay::ReadPress() {
  const engine::Input& in = engine_.input();
  // A rebuild does not renew shownFrame_, so a card built again after a reload takes presses at
  // once.
  if (engine_.time().frameCount() == shownFrame_) return;
  if (!in.pointerDown() || in.screenWidth() <= 0 || in.screenHeight() <= 0) return;
  // Scales window pixels to canvas units: x 400 in a window 800 wide becomes half of
  // kReferenceWidth. The size test above keeps this from dividing by zero.
  const Vec2 onCanvas{
      in.pointerPosition().x * engine::Canvas::kReferenceWidth / static_cast<float>(in.screenWidth()),
      in.pointerPosition().y * engine::Canvas::kReferenceHeight / static_cast<float>(in.screenHeight())};
  // The skip control lies inside the card (155 to 225 from its centre, where the card reaches
  // 280), so it is tested first. In the other order a press on it would count as a click on the
  // ad.
  if (skip_ && skip_->canvasRect().Contains(onCanvas))
    ads_.Skip();
  else if (card_->canvasRect().Contains(onCanvas))
    ads_.ReportClick();
}
