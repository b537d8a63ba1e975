// The sound card, through SDL: float stereo at the configured rate with a small buffer. SDL's
// audio thread pulls the mixer in its callback; the device reports the buffer it keeps queued as
// its output latency, an estimate (the server's own buffering is not counted; SDL 2 does not
// tell it), so players report about the sample being heard now. The fallback where no sound
// server answers directly. In a browser it is SDL's Web Audio output, and the heard clock comes
// from the page's audio context instead: its output timestamp and output latency.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/AudioConfiguration.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the default output; null when there is none, with `problem` saying why in the game's
  // words. The rate SDL grants may differ from the one asked for.
  static std::unique_ptr<AudioDevice> Open(const AudioConfiguration& configuration, std::string* problem);
  // SDL's account of a failure in the game's words: `what` went wrong, with the system's reason
  // when SDL's text ends in one ("…: No such file or directory"); SDL's own sentence is left out.
  static std::string Problem(const std::string& what, const char* sdlError);
  ~SdlAudioDevice() override;

  std::string_view Name() const override { return name_; }
  int SampleRate() const override { return obtained_.freq; }
  double LatencySeconds() const override;
  // An estimate: SDL tells nothing of the sound server's own buffering, so the frames handed over
  // are taken as heard one buffer later, moving on in real time between callbacks.
  double HeardFrames() const override;
  bool IsRealTime() const override { return true; }
  // Not the drivers that play to nowhere (dummy, disk).
  bool IsHeard() const override { return name_ != "sdl:dummy" && name_ != "sdl:disk"; }
  bool Start(Mixer& mixer) override;
  void Stop() override;

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID id_ = 0;
  SDL_AudioSpec obtained_{};
  std::string name_;
  Mixer* mixer_ = nullptr;
  std::atomic<double> rendered_{0};     // frames handed over since Start
  std::atomic<double> renderedAt_{0};   // monotonic seconds of the last callback
  std::atomic<double> lastBlock_{0};    // frames of the last callback
};

}  // namespace engine
