// The continue offer's main control: after a rewarded ad (or at once when the game has no ad
// service) it tells the menus that the player continues. Main thread only.
#pragma once

#include "engine/core/Component.h"

class Ads;

class ContinueButton : public engine::Component {
 public:
  Ads* adsProvider = nullptr;

  void Inject(engine::Injector& in) override;
  void OnContinueClicked();
  void ContinueGame();
};
