// The game's sound output on a desktop: the sound server's stream when one answers (its heard
// clock is the server's own), else SDL's audio device (whose latency is an estimate). The
// environment variable RALLYBEAT_AUDIO=sdl, or a chosen SDL_AUDIODRIVER, skips the server.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioConfiguration.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class SoundOutput {
 public:
  SoundOutput() = delete;
  // The output, or null with `problem` saying why neither way to sound opened.
  static std::unique_ptr<AudioDevice> Open(const AudioConfiguration& configuration, std::string* problem);
};

}  // namespace engine
