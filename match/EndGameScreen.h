// The result screen: at the end of a completed song it turns the song progress reached into
// zero to three stars, lights them, writes the header ("GOOD JOB!" for three stars, "TRY AGAIN"
// otherwise) and stores the stars as the current song's latest result. Beside them it says how
// the run stands against the song's best: "NEW BEST!" when it beats every earlier record, else
// the best kept. With no current song it warns and stores nothing. Main thread only.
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
  static inline const std::string kNewBest = "NEW BEST!";

  StarsController* starsController = nullptr;
  Halvex::RhythmizationManager* rhythmizationManager = nullptr;
  // Set by the scene.
  engine::UIText* headerText = nullptr;
  // Set by the scene; optional: "NEW BEST!" or the best stars kept ("BEST: 2 STARS").
  engine::UIText* bestText = nullptr;

  void OnCreate() override;
  void OnGameEndEvent(const EndGameData& data);

 private:
  void ShowBest(int stars, int bestBefore);
};
