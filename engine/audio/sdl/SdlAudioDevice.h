// The sound card, through SDL: float stereo at the configured rate with a small buffer. SDL's
// audio thread pulls the mixer in its callback; the device reports the buffer it keeps queued as
// its output latency, so players report the sample being heard now.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioConfiguration.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the default output; null (with a warning) when there is none. The rate SDL grants may
  // differ from the one asked for.
  static std::unique_ptr<AudioDevice> Open(const AudioConfiguration& configuration);
  ~SdlAudioDevice() override;

  std::string_view Name() const override { return name_; }
  int SampleRate() const override { return obtained_.freq; }
  double LatencySeconds() const override;
  bool IsRealTime() const override { return true; }
  bool Start(Mixer& mixer) override;
  void Stop() override;

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID id_ = 0;
  SDL_AudioSpec obtained_{};
  std::string name_;
  Mixer* mixer_ = nullptr;
};

}  // namespace engine
