// How a match ended, as announced to the menus: failed (a continue may follow) or completed
// (the song was finished, or failed a second time), with the song progress 0 to 1.
#pragma once

#include <cstdint>

enum class EndReason : std::int32_t { failed = 0, completed = 1 };

struct EndGameData {
  EndReason reason = EndReason::failed;
  float percentageOfCompletion = 0.0f;
};
