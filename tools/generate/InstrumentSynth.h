// The demo songs' instruments: each note is made from simple oscillators, noise, one-pole
// filters and envelopes. A note is rendered on its own from its first sample (phase 0, its own
// noise seed), so the result depends on nothing but the note: rendering is deterministic and
// the note is silent before its start time, which is what the ground truth records.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/generate/Score.h"
#include "tools/generate/SongRecipe.h"

namespace tools {

class InstrumentSynth {
 public:
  InstrumentSynth(int sampleRate, ChordSound chordSound, LeadSound leadSound);

  // The note's mono samples from its start; `noiseSeed` varies the noise of drum hits.
  std::vector<float> Render(const NoteEvent& note, std::uint32_t noiseSeed) const;

 private:
  std::vector<float> Kick(float velocity, std::uint32_t seed) const;
  std::vector<float> Snare(float velocity, std::uint32_t seed) const;
  std::vector<float> Hat(float velocity, double decay, std::uint32_t seed) const;
  std::vector<float> Bass(const NoteEvent& note) const;
  std::vector<float> Chord(const NoteEvent& note) const;
  std::vector<float> Lead(const NoteEvent& note) const;

  int sampleRate_;
  ChordSound chordSound_;
  LeadSound leadSound_;
};

}  // namespace tools
