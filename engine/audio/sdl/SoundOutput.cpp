#include "engine/audio/sdl/SoundOutput.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/sdl/SdlAudioDevice.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/audio/pulse/PulseAudioDevice.h"
#endif

namespace engine {

std::unique_ptr<AudioDevice> SoundOutput::Open(const AudioConfiguration& configuration) {
#if defined(__EMSCRIPTEN__)
  // A browser has one way to sound: SDL's Web Audio output.
  return SdlAudioDevice::Open(configuration);
#else
  const char* choice = std::getenv("RALLYBEAT_AUDIO");
  const bool sdlAsked = (choice && std::string_view(choice) == "sdl") || std::getenv("SDL_AUDIODRIVER");
  if (!sdlAsked)
    if (auto server = PulseAudioDevice::Open(configuration)) return server;
  return SdlAudioDevice::Open(configuration);
#endif
}

}  // namespace engine
