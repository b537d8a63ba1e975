// How one demo song is composed: tempo, key, chords, groove patterns, arrangement and sound.
// Patterns are one bar of sixteenth steps written as text, so a song's feel reads at a glance:
//   drums  'X' accent, 'x' hit, 'o' soft hit, '.' rest
//   bass   'r' root, 'o' octave above, 'f' fifth, '.' rest (a note holds until the next one)
//   chords 'x' strike the chord, '.' rest (held until the next strike or the bar's end)
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tools {

enum class ChordSound { Saw, ElectricPiano, Organ };
enum class LeadSound { Square, Saw, Sine };

struct SongRecipe {
  std::string name;   // folder and file name: lowercase, no spaces
  std::string title;  // shown in the game
  double bpm = 120.0;
  int tonic = 48;  // MIDI note of the key's root in the bass octave
  bool minor = false;
  std::array<int, 4> progression{0, 4, 5, 3};  // scale degrees (0-based), one chord per bar

  // Off-beat sixteenths are played this share of a sixteenth late (0 straight, 0.33 triplet).
  double swing = 0.0;
  // Backbeat snares land this many seconds late: the laid-back feel.
  double snareLag = 0.0;
  // Every note moves by up to this many seconds either way, like a player's hands.
  double humanize = 0.0;

  std::string kick = "x.......x.......";
  std::string snare = "....x.......x...";
  std::string closedHat = "x.x.x.x.x.x.x.x.";
  std::string openHat = "................";
  std::string bass = "r.......r.......";
  std::string chords = "x...............";
  // Share of sixteenth steps on which the lead plays (chosen once per song with its seed).
  double leadDensity = 0.35;

  int introBars = 4;
  int buildBars = 8;
  int dropBars = 16;
  int outroBars = 4;

  ChordSound chordSound = ChordSound::Saw;
  LeadSound leadSound = LeadSound::Square;
  std::uint64_t seed = 1;
};

}  // namespace tools
