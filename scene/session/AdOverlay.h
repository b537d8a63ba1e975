// The window's answer to a shown ad: a full-screen overlay over whatever scene is loaded, a
// plain rounded card in the HUD's colours that says it is an advertisement, with a countdown
// to its end and, for a rewarded video, a skip control that forfeits the reward. A press on
// the skip control ends the ad without a reward; a press elsewhere on the card counts as a
// click on the ad. No press while the card shows reaches the controls or the play area beneath
// it. The overlay is drawn by the renderer like any canvas, above every panel.
//
//   AdOverlay overlay(engine, mediation);
//   mediation.SetPresenter(&overlay);
//   ... overlay.Showing() / mediation.IsShowing(): an ad is on the screen now
//
// A headless run gives it the answer of its "--ads" option instead: then the policy answers
// every ad (accept: the card runs its time; skip: it closes at once without a reward; fail: no
// card, the show fails) and presses are ignored, so the card still shows in screenshots:
//
//   AdOverlay overlay(engine, mediation, engine::AdAnswer::Skip);
//
// A scene reload while the ad shows builds the card again in the new scene. The pointer is
// read from the engine's input for the frame, in the same canvas coordinates as the controls
// under it. Main thread only; the mediation calls it from the engine's frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/WeakRef.h"
#include "engine/platform/ads/AdPresenter.h"

namespace engine {
class AdMediation;
class Engine;
class GameObject;
class RectTransform;
class UIText;
}  // namespace engine

class AdOverlay : public engine::AdPresenter {
 public:
  // Drawn above every other canvas.
  static constexpr int kSortOrder = 1000;

  // Without a policy the player answers through the card.
  AdOverlay(engine::Engine& engine, engine::AdMediation& ads, std::optional<engine::AdAnswer> policy = std::nullopt)
      : engine_(engine), ads_(ads), policy_(policy) {}
  ~AdOverlay() override;
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  engine::AdAnswer Present(const engine::AdShow& show) override;
  void Update(const engine::AdShow& show) override;
  void Dismiss() override;

  // The card is on the screen.
  bool Showing() const { return static_cast<bool>(root_); }

  // The countdown text for `show` ("Ends in 5"): whole seconds, rounded up.
  static std::string CountdownText(const engine::AdShow& show);

 private:
  void Build(const engine::AdShow& show);
  void ReadPress();

  engine::Engine& engine_;
  engine::AdMediation& ads_;
  std::optional<engine::AdAnswer> policy_;
  engine::WeakRef<engine::RectTransform> root_;
  engine::RectTransform* card_ = nullptr;
  engine::RectTransform* skip_ = nullptr;
  engine::UIText* countdown_ = nullptr;
  // The frame the ad began in: the press that asked for the ad is no press on the card.
  std::int64_t shownFrame_ = -1;
};
