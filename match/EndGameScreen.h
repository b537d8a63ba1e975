// The result screen: at the end of a completed song it turns the song progress reached into
// zero to three stars, lights them, writes the header ("GOOD JOB!" for three stars, "TRY AGAIN"
// otherwise) and stores the stars as the current song's latest result. With no current song it
// warns and stores nothing. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "match/EndGameData.h"

namespace engine {
class UIText;
}

namespace Halvex {
class RhythmizationManager;
}

class StarsController;

class EndGameScreen : public engine::Component {
 public:
  static inline const std::string kGoodHeader = "GOOD JOB!";
  static inline const std::string kTryAgainHeader = "TRY AGAIN";

  StarsController* starsController = nullptr;
  Halvex::RhythmizationManager* rhythmizationManager = nullptr;
  // Set by the scene.
  engine::UIText* headerText = nullptr;

  void OnCreate() override;
  void OnGameEndEvent(const EndGameData& data);
};
