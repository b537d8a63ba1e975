// Where the mixed sound goes. A device pulls Mixer::Render(out, frames) for stereo float frames:
// a real output does it from its own callback thread; an engine-clocked device (virtual, silent)
// does it from Advance on the game thread. All other calls are made on the game thread.
#pragma once

#include <string_view>

namespace engine {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual std::string_view Name() const = 0;
  // The rate Render is asked for: known before Start (the mixer is set to it) and fixed until Stop.
  virtual int SampleRate() const = 0;
  // Seconds from the end of a rendered block to the speaker, as the device expects it (its
  // nominal latency: what a paused player's heard position and a reset go by).
  virtual double LatencySeconds() const = 0;
  // Real-time devices: how many of the frames rendered since Start have been heard by now,
  // fractional (the heard clock: a playing player is heard that many frames behind the end of
  // its last mixed block). Game thread; also after Stop (the last value stays).
  virtual double HeardFrames() const { return 0.0; }
  // Whether something is really heard through it, so that the game's clock should follow it
  // (a real-time device that plays to nowhere, such as SDL's dummy driver, has no one to follow).
  virtual bool IsHeard() const { return IsRealTime(); }
  // True when Render runs on the device's own thread in real time. Player positions then come
  // from HeardFrames; an engine-clocked device's positions are exact and need none.
  virtual bool IsRealTime() const = 0;

  // From here until Stop returns, Render may be called on the mixer at any time. False when the
  // output cannot be opened.
  virtual bool Start(Mixer& mixer) = 0;
  // After it returns, Render is not running and will not be called again.
  virtual void Stop() = 0;
  // The engine's real clock moved on by this much: an engine-clocked device consumes exactly
  // that much audio. Real-time devices ignore it.
  virtual void Advance(double /*realSeconds*/) {}
};

}  // namespace engine
