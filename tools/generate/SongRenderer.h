// Renders a score to stereo sound: every note through its instrument, placed in the stereo
// field, mixed, and the mix scaled to a fixed peak. Deterministic: the same score and sounds
// give the same samples, bit for bit.
#pragma once

#include <optional>
#include <vector>

#include "tools/generate/Score.h"
#include "tools/generate/SongRecipe.h"

namespace tools {

class SongRenderer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // Interleaved stereo samples (left, right) of the whole score. With `only`, just that
  // instrument plays (unscaled), to look at one part alone.
  static std::vector<float> Render(const Score& score, ChordSound chordSound, LeadSound leadSound,
                                   std::optional<Instrument> only = std::nullopt);
};

}  // namespace tools
