// The kind of track record a per-kind rhythm operation refers to.
#pragma once

#include <cstdint>

enum class Thresholds : std::int32_t {
  onset = 10,
  chroma = 20,
  beat = 30,
  segment = 40,
  volume = 50,
  zepBinTimestamp = 60,
};
