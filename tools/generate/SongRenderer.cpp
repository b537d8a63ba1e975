/*
 * Sums the score's notes into one interleaved stereo buffer. Each note is synthesised in mono,
 * weighted by its instrument's fixed gain and pan, and added from its start frame on. A full mix
 * is then scaled as a whole, which keeps the balance between instruments.
 */
#include "tools/generate/SongRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/generate/InstrumentSynth.h"

namespace tools {
namespace {

// The mix scales to this peak, leaving headroom for the encoder.
constexpr float kPeak = 0.89f;

struct Placement {
  float gain;
  float pan;  // -1 left .. 1 right
};

Placement PlacementOf(Instrument instrument) {
  switch (instrument) {
    case Instrument::Kick: return {0.9f, 0.0f};
    case Instrument::Snare: return {0.55f, 0.05f};
    case Instrument::ClosedHat: return {0.35f, 0.3f};
    case Instrument::OpenHat: return {0.25f, -0.3f};
    case Instrument::Bass: return {0.45f, 0.0f};
    case Instrument::Chord: return {0.16f, -0.2f};
    case Instrument::Lead: return {0.3f, 0.2f};
  }
  return {0.0f, 0.0f};
}

}  // namespace

std::vector<float> SongRenderer::Render(const Score& score, ChordSound chordSound, LeadSound leadSound,
                                        std::optional<Instrument> only) {
  const auto frames = static_cast<std::size_t>(std::ceil(score.length * kSampleRate));
  std::vector<float> mix(frames * kChannels, 0.0f);
  const InstrumentSynth synth(kSampleRate, chordSound, leadSound);
  for (std::size_t n = 0; n < score.notes.size(); ++n) {
    const NoteEvent& note = score.notes[n];
    if (only && note.instrument != *only) continue;
    // Rounded, not truncated: a whole-sample time stored as seconds can come back as 99.9999 and
    // must still land on frame 100.
    const auto first = static_cast<std::size_t>(std::llround(note.time * kSampleRate));
    if (first >= frames) continue;
    // The seed comes from the note's index in the full list, skipped notes included, so a part
    // rendered alone gets the same noise as in the mix.
    const std::vector<float> voice = synth.Render(note, static_cast<std::uint32_t>(n * 2654435761u + 1u));
    const Placement place = PlacementOf(note.instrument);
    // Equal-power pan.
    const float angle = (place.pan + 1.0f) * 0.25f * 3.14159265f;
    // The factor of root two makes a centred pan unity: cos(pi/4) * 1.414 = 1 on both sides.
    const float left = place.gain * std::cos(angle) * 1.41421356f;
    const float right = place.gain * std::sin(angle) * 1.41421356f;
    // Cuts a voice that rings past the end; the subtraction cannot wrap because `first` is below
    // `frames`.
    const std::size_t count = std::min(voice.size(), frames - first);
    for (std::size_t i = 0; i < count; ++i) {
      mix[(first + i) * 2] += voice[i] * left;
      mix[(first + i) * 2 + 1] += voice[i] * right;
    }
  }
  if (only) return mix;
  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  // A silent mix has no peak to divide by and stays zero.
  if (peak > 0.0f) {
    const float scale = kPeak / peak;
    for (float& s : mix) s *= scale;
  }
  return mix;
}

}  // namespace tools
