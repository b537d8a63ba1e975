#include "tools/generate/SongComposer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/base/Random.h"

namespace tools {
namespace {

constexpr int kStepsPerBar = 16;
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
// Seconds the last chord rings on after the final bar.
constexpr double kRingOut = 2.5;

// Which parts play in a bar.
struct BarParts {
  bool kick = false, snare = false, closedHat = false, openHat = false;
  bool bass = false, chords = false, lead = false;
  bool snareRoll = false;  // the build's last bar: sixteenth snares rising
  float hatLevel = 1.0f;
};

class Composer {
 public:
  Composer(const SongRecipe& recipe, int sampleRate) : recipe_(recipe), sampleRate_(sampleRate), random_(recipe.seed) {
    step_ = 60.0 / recipe.bpm / 4.0;
    scale_ = recipe.minor ? kMinor : kMajor;
  }

  Score Run() {
    Score score;
    score.name = recipe_.name;
    score.bpm = recipe_.bpm;
    const int bars = recipe_.introBars + recipe_.buildBars + recipe_.dropBars + recipe_.outroBars;
    const double barLength = step_ * kStepsPerBar;
    // A short count-in of silence keeps the first note off the file's first sample.
    start_ = 0.25;
    AddSection(score, "intro", 0, recipe_.introBars);
    AddSection(score, "build", recipe_.introBars, recipe_.buildBars);
    AddSection(score, "drop", recipe_.introBars + recipe_.buildBars, recipe_.dropBars);
    AddSection(score, "outro", bars - recipe_.outroBars, recipe_.outroBars);

    MakeLeadRhythm();
    for (int bar = 0; bar < bars; ++bar) {
      if (bar % 4 == 0) MakeLeadPhrase();
      PlayBar(bar, PartsOf(bar, bars));
    }
    // The final chord, held into the ring-out.
    const double end = start_ + bars * barLength;
    AddChord(end, barLength, recipe_.progression[0], 0.8f);
    AddNote(Instrument::Bass, end, barLength, BassNote(recipe_.progression[0], 'r'), 0.8f);
    AddNote(Instrument::Kick, end, 0.0, 0, 0.9f);

    std::stable_sort(notes_.begin(), notes_.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
    score.notes = std::move(notes_);
    score.length = end + barLength + kRingOut;
    return score;
  }

 private:
  void AddSection(Score& score, const char* name, int firstBar, int barCount) const {
    if (barCount <= 0) return;
    const double barLength = step_ * kStepsPerBar;
    score.sections.push_back({name, firstBar == 0 ? 0.0 : start_ + firstBar * barLength,
                              barCount * barLength + (firstBar == 0 ? start_ : 0.0)});
  }

  BarParts PartsOf(int bar, int bars) const {
    BarParts parts;
    const int buildStart = recipe_.introBars;
    const int dropStart = buildStart + recipe_.buildBars;
    const int outroStart = bars - recipe_.outroBars;
    parts.chords = true;
    if (bar < buildStart) {
      // Intro: chords alone, soft hats join halfway.
      parts.closedHat = bar >= recipe_.introBars / 2;
      parts.hatLevel = 0.55f;
    } else if (bar < dropStart) {
      parts.kick = parts.closedHat = parts.bass = true;
      parts.snare = bar >= buildStart + recipe_.buildBars / 2;
      parts.snareRoll = bar == dropStart - 1;
      parts.hatLevel = 0.8f;
    } else if (bar < outroStart) {
      parts.kick = parts.snare = parts.closedHat = parts.openHat = parts.bass = parts.lead = true;
    } else {
      // Outro: the drums fall away, the lead plays on for its first half.
      const bool firstHalf = bar < outroStart + recipe_.outroBars / 2;
      parts.closedHat = firstHalf;
      parts.lead = firstHalf;
      parts.bass = true;
      parts.hatLevel = 0.6f;
    }
    return parts;
  }

  // The start time of a sixteenth step of a bar, with swing on the off-beat sixteenths.
  double StepTime(int bar, int step) const {
    const double swing = (step % 2 == 1) ? recipe_.swing * step_ : 0.0;
    return start_ + (bar * kStepsPerBar + step) * step_ + swing;
  }

  static float DrumLevel(char c) {
    switch (c) {
      case 'X': return 1.0f;
      case 'x': return 0.85f;
      case 'o': return 0.55f;
      default: return 0.0f;
    }
  }

  void PlayDrums(int bar, const BarParts& parts) {
    for (int step = 0; step < kStepsPerBar; ++step) {
      const double t = StepTime(bar, step);
      if (parts.kick) AddDrum(Instrument::Kick, t, DrumLevel(recipe_.kick[step]));
      if (parts.snareRoll) {
        AddDrum(Instrument::Snare, t, 0.35f + 0.6f * static_cast<float>(step) / kStepsPerBar);
      } else if (parts.snare) {
        const float level = DrumLevel(recipe_.snare[step]);
        // Only the backbeat lags; ghost notes stay on the grid.
        AddDrum(Instrument::Snare, t + (level > 0.6f ? recipe_.snareLag : 0.0), level);
      }
      if (parts.closedHat) AddDrum(Instrument::ClosedHat, t, DrumLevel(recipe_.closedHat[step]) * parts.hatLevel);
      if (parts.openHat) AddDrum(Instrument::OpenHat, t, DrumLevel(recipe_.openHat[step]));
    }
  }

  void PlayBar(int bar, const BarParts& parts) {
    const int degree = recipe_.progression[static_cast<std::size_t>(bar) % recipe_.progression.size()];
    PlayDrums(bar, parts);
    if (parts.bass)
      PlayPattern(bar, recipe_.bass, [&](double t, double length, char c) {
        AddNote(Instrument::Bass, t, length * 0.9, BassNote(degree, c), c == 'r' ? 0.9f : 0.75f);
      });
    if (parts.chords)
      PlayPattern(bar, recipe_.chords, [&](double t, double length, char) {
        // Struck, not held: a chord struck again must be heard to start again.
        AddChord(t, length * 0.55, degree, bar < recipe_.introBars ? 0.7f : 0.8f);
      });
    if (parts.lead) PlayLead(bar, degree);
  }

  // Calls play(time, length, symbol) for every struck step of a pattern; a note lasts until
  // the next struck step or the end of the bar.
  template <typename Play>
  void PlayPattern(int bar, const std::string& pattern, Play play) {
    for (int step = 0; step < kStepsPerBar; ++step) {
      if (pattern[step] == '.') continue;
      int next = step + 1;
      while (next < kStepsPerBar && pattern[next] == '.') ++next;
      play(StepTime(bar, step), (next - step) * step_, pattern[step]);
    }
  }

  int ScaleNote(int degree) const {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int index = degree - octave * 7;
    return recipe_.tonic + 12 * octave + scale_[static_cast<std::size_t>(index)];
  }

  int BassNote(int degree, char symbol) const {
    int note = ScaleNote(degree);
    if (note > recipe_.tonic + 6) note -= 12;
    if (symbol == 'o') note += 12;
    if (symbol == 'f') note = ScaleNote(degree + 4) - (ScaleNote(degree + 4) > recipe_.tonic + 11 ? 12 : 0);
    return note;
  }

  void AddChord(double t, double length, int degree, float velocity) {
    // Triad (a seventh for the electric piano) voiced inside one octave above the bass.
    const int tones = recipe_.chordSound == ChordSound::ElectricPiano ? 4 : 3;
    for (int i = 0; i < tones; ++i) {
      int note = ScaleNote(degree + 2 * i) + 12;
      while (note >= recipe_.tonic + 24) note -= 12;
      while (note < recipe_.tonic + 10) note += 12;
      AddNote(Instrument::Chord, t, length, note, velocity);
    }
  }

  // One two-bar rhythm for the whole lead, so the melody has a recognisable shape.
  void MakeLeadRhythm() {
    leadSteps_.assign(2 * kStepsPerBar, false);
    for (int step = 0; step < 2 * kStepsPerBar; ++step) {
      const double chance = step % 4 == 0 ? recipe_.leadDensity * 1.8 : recipe_.leadDensity * 0.7;
      leadSteps_[static_cast<std::size_t>(step)] = step == 0 || random_.Value() < chance;
    }
  }

  // Four bars of pitches (scale degrees above the lead's tonic), a random walk in small steps.
  void MakeLeadPhrase() {
    leadDegrees_.assign(4 * kStepsPerBar, 0);
    int degree = random_.Range(0, 5);
    for (auto& d : leadDegrees_) {
      degree = std::clamp(degree + random_.Range(-2, 3), 0, 9);
      d = degree;
    }
  }

  void PlayLead(int bar, int chordDegree) {
    const std::size_t phraseBase = static_cast<std::size_t>(bar % 4) * kStepsPerBar;
    const std::size_t rhythmBase = static_cast<std::size_t>(bar % 2) * kStepsPerBar;
    for (int step = 0; step < kStepsPerBar; ++step) {
      if (!leadSteps_[rhythmBase + static_cast<std::size_t>(step)]) continue;
      int next = step + 1;
      while (next < kStepsPerBar && !leadSteps_[rhythmBase + static_cast<std::size_t>(next)]) ++next;
      int degree = leadDegrees_[phraseBase + static_cast<std::size_t>(step)];
      if (step % 4 == 0) {
        // Strong steps sit on a chord tone: the nearest of root, third and fifth.
        const int relative = ((degree - chordDegree) % 7 + 7) % 7;
        if (relative % 2 == 1 || relative == 6) degree += relative == 6 ? 1 : -1;
      }
      // Detached notes: each one is heard to start, even on the same pitch as the last.
      const double length = std::min(next - step, 4) * step_ * 0.6;
      AddNote(Instrument::Lead, StepTime(bar, step), length, ScaleNote(degree) + 24, step % 4 == 0 ? 0.85f : 0.7f);
    }
  }

  void AddDrum(Instrument instrument, double t, float velocity) {
    if (velocity > 0.0f) AddNote(instrument, t, 0.0, 0, velocity);
  }

  void AddNote(Instrument instrument, double t, double duration, int midi, float velocity) {
    if (recipe_.humanize > 0.0) t += random_.Range(-1.0f, 1.0f) * recipe_.humanize;
    t = std::round(std::max(t, 0.0) * sampleRate_) / sampleRate_;
    notes_.push_back({instrument, t, duration, midi, velocity});
  }

  const SongRecipe& recipe_;
  int sampleRate_;
  engine::Random random_;
  double step_ = 0.125;
  double start_ = 0.0;
  std::array<int, 7> scale_{};
  std::vector<bool> leadSteps_;
  std::vector<int> leadDegrees_;
  std::vector<NoteEvent> notes_;
};

}  // namespace

Score SongComposer::Compose(const SongRecipe& recipe, int sampleRate) { return Composer(recipe, sampleRate).Run(); }

}  // namespace tools
