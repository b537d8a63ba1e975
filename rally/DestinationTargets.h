// Where a ball flight goes.
#pragma once

#include <cstdint>

enum class DestinationTargets : std::int32_t {
  AI = 10,
  FromAIMiddle = 12,
  FromPlayerMiddle = 15,
  Player = 20,
  MissShotAI = 25,
  MissShotPlayer = 30,
  SuperShot = 40,
};
