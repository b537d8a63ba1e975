/*
 * Renders one note at a time into a buffer of its own. Render picks a recipe by instrument, and
 * each recipe runs a loop over the samples that shapes oscillators or noise with decays and scales
 * the result by the note's velocity. Drums have fixed lengths and take a seed for their noise;
 * bass, chord and lead last for the note's duration plus a release. Phase, filter and noise state
 * live inside each call, so notes do not affect one another and the same note and seed give the
 * same samples.
 */
#include "tools/generate/InstrumentSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Note 69 is 440 Hz and twelve semitones halve or double it, so note 57 gives 220 Hz.
double MidiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// White noise in [-1, 1] from a 32-bit xorshift: tiny, fast and the same everywhere.
class Noise {
 public:
  // Xorshift never leaves a state of zero, so a seed of 0 is replaced; otherwise every sample
  // would be -1.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ * (1.0 / 2147483648.0) - 1.0);
  }

 private:
  std::uint32_t state_;
};

// y follows x with a one-pole low-pass at cutoff Hz.
class OnePole {
 public:
  OnePole(double cutoff, int sampleRate) { SetCutoff(cutoff, sampleRate); }
  // a_ is the share of the gap to the input closed at each sample: 1800 Hz at 48000 samples a
  // second gives 1 - exp(-0.236), about 0.21. y_ is kept when the cutoff changes, so a sweep
  // causes no jump.
  void SetCutoff(double cutoff, int sampleRate) { a_ = 1.0 - std::exp(-kTwoPi * cutoff / sampleRate); }
  double Process(double x) {
    y_ += a_ * (x - y_);
    return y_;
  }

 private:
  double a_ = 1.0;
  double y_ = 0.0;
};

// Attack, then an exponential fall toward the sustain level, then a release after `hold`.
double Envelope(double t, double attack, double decay, double sustain, double hold, double release) {
  double level;
  if (t < attack) {
    level = t / attack;
  } else {
    // The decay is a time constant, not a length: with a sustain of 0.65, one decay after the
    // attack the level is 0.65 + 0.35 / e, about 0.78.
    level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
  }
  // The release is a straight line to 0 at hold + release, multiplied onto the level already
  // reached, so it sets in without a jump. The max keeps the level from turning negative
  // afterwards.
  if (t > hold) level *= std::max(0.0, 1.0 - (t - hold) / release);
  return level;
}

// Naive oscillators; the demo songs stay low enough that their aliasing is harmless.
double Saw(double phase) { return 2.0 * (phase - std::floor(phase)) - 1.0; }
// The width is the share of each cycle spent at 1; other than a half, it brings in even harmonics.
double Square(double phase, double width = 0.5) { return (phase - std::floor(phase)) < width ? 1.0 : -1.0; }

// A fraction of a sample is dropped. The length must not be negative, as the result is unsigned.
std::size_t Samples(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate); }

}  // namespace

InstrumentSynth::InstrumentSynth(int sampleRate, ChordSound chordSound, LeadSound leadSound)
    : sampleRate_(sampleRate), chordSound_(chordSound), leadSound_(leadSound) {}

std::vector<float> InstrumentSynth::Render(const NoteEvent& note, std::uint32_t noiseSeed) const {
  // Drums use only the velocity and the seed, so their pitch and duration have no effect; the
  // pitched instruments ignore the seed.
  switch (note.instrument) {
    case Instrument::Kick: return Kick(note.velocity, noiseSeed);
    case Instrument::Snare: return Snare(note.velocity, noiseSeed);
    case Instrument::ClosedHat: return Hat(note.velocity, 0.022, noiseSeed);
    case Instrument::OpenHat: return Hat(note.velocity, 0.16, noiseSeed);
    case Instrument::Bass: return Bass(note);
    case Instrument::Chord: return Chord(note);
    case Instrument::Lead: return Lead(note);
  }
  return {};
}

std::vector<float> InstrumentSynth::Kick(float velocity, std::uint32_t seed) const {
  std::vector<float> out(Samples(0.45, sampleRate_));
  Noise noise(seed);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    // The pitch falls from a knock to a low thump; a short noise click marks the beat.
    const double hz = 48.0 + 120.0 * std::exp(-t / 0.028);
    // Adding up the phase keeps the wave continuous while the pitch falls from 168 Hz toward 48; a
    // sine of hz times t would bend wrongly as hz changes.
    phase += hz / sampleRate_;
    // The release runs from 0.3 to 0.45 s, the length of the buffer, so the body fades out just as
    // the samples end.
    const double body = std::sin(kTwoPi * phase) * Envelope(t, 0.001, 0.16, 0.0, 0.3, 0.15);
    const double click = noise.Next() * std::exp(-t / 0.003) * 0.35;
    out[i] = static_cast<float>(velocity * (body + click));
  }
  return out;
}

std::vector<float> InstrumentSynth::Snare(float velocity, std::uint32_t seed) const {
  std::vector<float> out(Samples(0.3, sampleRate_));
  Noise noise(seed);
  OnePole low(1800.0, sampleRate_);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    phase += (180.0 + 40.0 * std::exp(-t / 0.01)) / sampleRate_;
    const double tone = std::sin(kTwoPi * phase) * std::exp(-t / 0.045) * 0.55;
    const double n = noise.Next();
    const double bright = n - low.Process(n);  // high-passed rattle
    const double rattle = bright * Envelope(t, 0.0005, 0.07, 0.0, 0.25, 0.05) * 0.9;
    out[i] = static_cast<float>(velocity * (tone + rattle));
  }
  return out;
}

std::vector<float> InstrumentSynth::Hat(float velocity, double decay, std::uint32_t seed) const {
  // Six decays bring the level down to exp(-6), about a quarter of a percent. A decay of 0.022
  // gives 0.132 s, while 0.16 would give 0.96 s and is capped at 0.6.
  std::vector<float> out(Samples(std::min(0.6, decay * 6.0), sampleRate_));
  Noise noise(seed);
  OnePole low(6000.0, sampleRate_);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    const double n = noise.Next();
    const double hiss = n - low.Process(n);
    // The hold of one second is longer than the buffer can be, so the release never sets in and
    // the decay alone shapes the hat.
    out[i] = static_cast<float>(velocity * hiss * Envelope(t, 0.0005, decay, 0.0, 1.0, 1.0) * 0.7);
  }
  return out;
}

std::vector<float> InstrumentSynth::Bass(const NoteEvent& note) const {
  constexpr double kRelease = 0.03;
  // The extra time after the duration gives the release room to reach silence; without it the note
  // would be cut off with a click.
  std::vector<float> out(Samples(note.duration + kRelease, sampleRate_));
  const double hz = MidiToHz(note.midi);
  OnePole filter(2000.0, sampleRate_);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    phase += hz / sampleRate_;
    // The filter opens on the attack and closes as the note settles: a plucked bass.
    filter.SetCutoff(250.0 + 1600.0 * std::exp(-t / 0.06), sampleRate_);
    const double raw = 0.6 * Saw(phase) + 0.5 * std::sin(kTwoPi * phase);
    const double env = Envelope(t, 0.003, 0.12, 0.65, note.duration, kRelease);
    out[i] = static_cast<float>(note.velocity * filter.Process(raw) * env);
  }
  return out;
}

std::vector<float> InstrumentSynth::Chord(const NoteEvent& note) const {
  const double release = chordSound_ == ChordSound::ElectricPiano ? 0.2 : 0.06;
  std::vector<float> out(Samples(note.duration + release, sampleRate_));
  const double hz = MidiToHz(note.midi);
  OnePole filter(2600.0, sampleRate_);
  double a = 0.0, b = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    double sample;
    double env;
    switch (chordSound_) {
      case ChordSound::ElectricPiano: {
        // Two sines, the upper one fading fast: a soft bell over a round tone.
        a += hz / sampleRate_;
        // The octave sine is not added but bends the phase of the first, by up to 1.2 radians at
        // the start and 0.44 after 0.15 s, so the overtones fade and leave a nearly pure tone.
        sample = std::sin(kTwoPi * a + 1.2 * std::exp(-t / 0.15) * std::sin(kTwoPi * a * 2.0));
        env = Envelope(t, 0.004, 0.5, 0.35, note.duration, release);
        break;
      }
      case ChordSound::Organ: {
        a += hz / sampleRate_;
        sample = 0.6 * std::sin(kTwoPi * a) + 0.3 * std::sin(kTwoPi * 2.0 * a) + 0.2 * Square(a, 0.3);
        env = Envelope(t, 0.003, 0.09, 0.5, note.duration, release);
        break;
      }
      case ChordSound::Saw:
      default: {
        // Two saws a few cents apart for width.
        a += hz * 1.003 / sampleRate_;
        // The two ratios lie about 5 cents either side of the note: at 220 Hz the saws run at
        // 220.66 and 219.34 Hz and beat about 1.3 times a second.
        b += hz * 0.997 / sampleRate_;
        filter.SetCutoff(900.0 + 2500.0 * std::exp(-t / 0.12), sampleRate_);
        sample = filter.Process(0.5 * (Saw(a) + Saw(b)));
        env = Envelope(t, 0.004, 0.25, 0.45, note.duration, release);
        break;
      }
    }
    out[i] = static_cast<float>(note.velocity * sample * env);
  }
  return out;
}

std::vector<float> InstrumentSynth::Lead(const NoteEvent& note) const {
  constexpr double kRelease = 0.03;
  std::vector<float> out(Samples(note.duration + kRelease, sampleRate_));
  const double hz = MidiToHz(note.midi);
  OnePole filter(3500.0, sampleRate_);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    // Vibrato creeps in on held notes only.
    const double vibrato = 1.0 + 0.004 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) * std::sin(kTwoPi * 5.5 * t);
    // The vibrato is absent for the first 0.15 s and reaches its full 0.4 percent at 0.35 s, when
    // a 440 Hz note swings between about 438.2 and 441.8 Hz.
    phase += hz * vibrato / sampleRate_;
    double raw;
    switch (leadSound_) {
      case LeadSound::Square: raw = Square(phase, 0.4); break;
      case LeadSound::Saw: raw = Saw(phase); break;
      case LeadSound::Sine:
      default: raw = std::sin(kTwoPi * phase) + 0.25 * std::sin(kTwoPi * 3.0 * phase); break;
    }
    const double env = Envelope(t, 0.004, 0.15, 0.6, note.duration, kRelease);
    // The envelope comes after the filter, so the filter's own lag cannot carry sound past the end
    // of the release.
    out[i] = static_cast<float>(note.velocity * filter.Process(raw) * env);
  }
  return out;
}

}  // namespace tools
