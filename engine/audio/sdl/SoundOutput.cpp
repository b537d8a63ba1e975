/*
 * Tries the sound server and then SDL's device, returning the first that opens; a browser build
 * has SDL alone. The server's failure is kept aside and reported only if SDL fails as well.
 */
#include "engine/audio/sdl/SoundOutput.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/sdl/SdlAudioDevice.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/audio/pulse/PulseAudioDevice.h"
#endif

namespace engine {

std::unique_ptr<AudioDevice> SoundOutput::Open(const AudioConfiguration& configuration, std::string* problem) {
#if defined(__EMSCRIPTEN__)
  // A browser has one way to sound: SDL's Web Audio output.
  return SdlAudioDevice::Open(configuration, problem);
#else
  const char* choice = std::getenv("RALLYBEAT_AUDIO");
  // SDL_AUDIODRIVER counts by being set at all, whatever its value.
  const bool sdlAsked = (choice && std::string_view(choice) == "sdl") || std::getenv("SDL_AUDIODRIVER");
  std::string serverProblem;
  if (!sdlAsked)
    if (auto server = PulseAudioDevice::Open(configuration, &serverProblem)) return server;
  std::string cardProblem;
  auto card = SdlAudioDevice::Open(configuration, &cardProblem);
  if (!card && problem) *problem = serverProblem.empty() ? cardProblem : serverProblem + "; " + cardProblem;
  return card;
#endif
}

}  // namespace engine
