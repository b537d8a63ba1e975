/*
 * Picks the sound output once per call, trying the sound server before SDL; null comes back only
 * when SDL's own attempt fails too.
 */
#include "engine/audio/sdl/SoundOutput.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/pulse/PulseAudioDevice.h"
#include "engine/audio/sdl/SdlAudioDevice.h"

namespace engine {

std::unique_ptr<AudioDevice> SoundOutput::Open(const AudioConfiguration& configuration) {
  const char* choice = std::getenv("RALLYBEAT_AUDIO");
  // Merely having SDL_AUDIODRIVER set counts, whatever its value; RALLYBEAT_AUDIO must equal sdl
  // exactly.
  const bool sdlAsked = (choice && std::string_view(choice) == "sdl") || std::getenv("SDL_AUDIODRIVER");
  if (!sdlAsked)
    if (auto server = PulseAudioDevice::Open(configuration)) return server;
  return SdlAudioDevice::Open(configuration);
}

}  // namespace engine
