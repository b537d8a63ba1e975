// Holds the ad service for components made while the scene runs (the song panels of the list),
// which the container does not fill, and offers a way to announce the end of a game from
// outside the game state manager. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "match/EndGameData.h"

class Ads;

class GameController : public engine::Component {
 public:
  Ads* adsProvider = nullptr;

  void Inject(engine::Injector& in) override;
  void GameEnded(const EndGameData& data);
};
