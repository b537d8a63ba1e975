// The rally's tuning values, loaded once per run from the settings asset (assets/settings.json)
// and shared by reference: the debug toggles write into this one object, so a toggle lasts
// across scene reloads until the game quits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Halvex {

struct GameData {
  float paddleSensitivity = 2.0f;
  float paddleRange = 3.3f;
  float ballHitXRange = 4.5f;
  float serveDelay = 1.5f;
  float musicDelayAtStart = 2.3f;
  bool useZepBinTimesteps = true;
  bool godMode = true;
  bool sfx = true;
  float toPlayer = 0.0f;
  float toFloorFromPlayer = 0.0f;
  float toAI = 0.0f;
  float toFloorFromAi = 0.0f;

  // Reads the settings asset; every member must be present with the right type and finite.
  // On failure returns nothing and fills `error` with the file, the member and the problem.
  static std::optional<GameData> Load(const std::filesystem::path& file, std::string* error);
};

}  // namespace Halvex
