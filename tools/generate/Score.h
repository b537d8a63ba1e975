// What the song generator plays: every note of a demo song with its exact start time, and the
// song's sections. The renderer turns it into sound and the ground-truth file records it, so
// both read the same list and the recorded times are the rendered ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

enum class Instrument { Kick, Snare, ClosedHat, OpenHat, Bass, Chord, Lead };

inline constexpr Instrument kAllInstruments[] = {Instrument::Kick,    Instrument::Snare, Instrument::ClosedHat,
                                                 Instrument::OpenHat, Instrument::Bass,  Instrument::Chord,
                                                 Instrument::Lead};

// The name used in truth.json ("kick", "snare", "closedHat", ...).
std::string_view InstrumentName(Instrument instrument);

struct NoteEvent {
  Instrument instrument = Instrument::Kick;
  double time = 0.0;      // seconds from the start of the audio
  double duration = 0.0;  // seconds the note is held (drums: ignored, they ring out)
  int midi = 0;           // pitch of pitched notes; 0 for drums
  float velocity = 1.0f;  // 0..1
};

struct Section {
  std::string name;  // "intro", "build", "drop", "outro"
  double start = 0.0;
  double length = 0.0;
};

struct Score {
  std::string name;
  double bpm = 120.0;
  double length = 0.0;  // seconds of audio, including the ring-out after the last note
  std::vector<NoteEvent> notes;  // ascending by time
  std::vector<Section> sections;
};

}  // namespace tools
