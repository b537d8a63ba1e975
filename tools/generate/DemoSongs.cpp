#include "tools/generate/DemoSongs.h"

namespace tools {

const std::vector<SongRecipe>& DemoSongs::All() {
  // Each recipe reads as a block of a few lines.
  // clang-format off
  static const std::vector<SongRecipe> songs{
      // A slow swung groove in D minor: lazy snares, a soft electric piano, a sine lead.
      {.name = "low-tide", .title = "Low Tide", .bpm = 96.0, .tonic = 50, .minor = true,
       .progression = {0, 5, 3, 4}, .swing = 0.2, .snareLag = 0.018, .humanize = 0.005,
       .kick = "x.....x...x.....", .snare = "....x.......x...", .closedHat = "x.x.x.x.x.x.x.xo",
       .openHat = "................", .bass = "r.....r...f...o.", .chords = "x.........x.....",
       .leadDensity = 0.3, .introBars = 4, .buildBars = 8, .dropBars = 16, .outroBars = 4,
       .chordSound = ChordSound::ElectricPiano, .leadSound = LeadSound::Sine, .seed = 9601},
      // Straight pop in C major: I V vi IV, bright saw chords, a square lead.
      {.name = "sunrise-drive", .title = "Sunrise Drive", .bpm = 120.0, .tonic = 48, .minor = false,
       .progression = {0, 4, 5, 3}, .kick = "x.......x.x.....", .snare = "....x.......x...",
       .closedHat = "x.x.x.x.x.x.x.x.", .openHat = "..............x.", .bass = "r.....r.r...f.o.",
       .chords = "x.....x.....x...", .leadDensity = 0.35, .introBars = 4, .buildBars = 8, .dropBars = 24,
       .outroBars = 6, .chordSound = ChordSound::Saw, .leadSound = LeadSound::Square, .seed = 12001},
      // Energetic four-on-the-floor in A minor: off-beat open hats, pumping bass, organ stabs.
      {.name = "neon-rush", .title = "Neon Rush", .bpm = 138.0, .tonic = 45, .minor = true,
       .progression = {0, 5, 2, 6}, .kick = "x...x...x...x...", .snare = "....x.......x...",
       .closedHat = "x.xxx.xxx.xxx.xx", .openHat = "..x...x...x...x.", .bass = "..r...r...r...o.",
       .chords = "x..x..x...x..x..", .leadDensity = 0.4, .introBars = 4, .buildBars = 8, .dropBars = 32,
       .outroBars = 6, .chordSound = ChordSound::Organ, .leadSound = LeadSound::Saw, .seed = 13801},
      // Fast breakbeat in E minor: syncopated kicks, running sixteenth hats, a square lead.
      {.name = "top-spin", .title = "Top Spin", .bpm = 150.0, .tonic = 40, .minor = true,
       .progression = {0, 3, 6, 5}, .kick = "x.....x...x..x..", .snare = "....x..o....x...",
       .closedHat = "xoxoxoxoxoxoxoxo", .openHat = "................", .bass = "r.r...r.r.f...o.",
       .chords = "x.......x.......", .leadDensity = 0.3, .introBars = 4, .buildBars = 8, .dropBars = 32,
       .outroBars = 8, .chordSound = ChordSound::Saw, .leadSound = LeadSound::Square, .seed = 15001},
  };
  // clang-format on
  return songs;
}

const SongRecipe* DemoSongs::Find(std::string_view name) {
  for (const auto& song : All())
    if (song.name == name) return &song;
  return nullptr;
}

}  // namespace tools
