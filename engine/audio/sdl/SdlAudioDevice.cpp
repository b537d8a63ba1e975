#include "engine/audio/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace engine {
std::unique_ptr<AudioDevice> SdlAudioDevice::Open(const AudioConfiguration& configuration) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // The audio system warns once that it runs silent; say why beside it.
    Log::Info(std::string("AUDIO: no sound output: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  SDL_AudioSpec wanted{};
  wanted.freq = configuration.sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = static_cast<Uint16>(std::clamp(configuration.bufferFrames, 64, 4096));
  wanted.callback = &SdlAudioDevice::Callback;
  wanted.userdata = device.get();
  // Only the rate may change: the mixer always renders float stereo.
  device->id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &device->obtained_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->id_ == 0) {
    Log::Info(std::string("AUDIO: cannot open the sound output: ") + SDL_GetError());
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  device->name_ = std::string("sdl:") + (driver ? driver : "unknown");
  Log::Info("AUDIO: " + device->name_ + " at " + std::to_string(device->obtained_.freq) + " Hz; output latency estimated at " +
            std::to_string(std::lround(device->LatencySeconds() * 1000.0)) + " ms (one buffer; the sound server's own is not known)");
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_ == 0) return;
  Stop();
  SDL_CloseAudioDevice(id_);
}

double SdlAudioDevice::LatencySeconds() const {
  // The block handed over in a callback starts playing once the one before it has drained.
  return static_cast<double>(obtained_.samples) / static_cast<double>(obtained_.freq);
}

double SdlAudioDevice::HeardFrames() const {
  const double since = std::clamp(Mixer::MonotonicSeconds() - renderedAt_.load(), 0.0, lastBlock_.load() / obtained_.freq);
  return rendered_.load() - LatencySeconds() * obtained_.freq + since * obtained_.freq;
}

bool SdlAudioDevice::Start(Mixer& mixer) {
  rendered_ = 0;
  lastBlock_ = 0;
  // The callback reads mixer_ only while the device is unpaused; set it before unpausing.
  SDL_LockAudioDevice(id_);
  mixer_ = &mixer;
  SDL_UnlockAudioDevice(id_);
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

void SdlAudioDevice::Stop() {
  SDL_PauseAudioDevice(id_, 1);
  // Taking the device lock waits for a callback in progress to finish.
  SDL_LockAudioDevice(id_);
  mixer_ = nullptr;
  SDL_UnlockAudioDevice(id_);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  if (!device->mixer_) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  // Counted before the mix is published, so that the heard clock never steps back meanwhile.
  device->rendered_.store(device->rendered_.load() + frames);
  device->renderedAt_.store(Mixer::MonotonicSeconds());
  device->lastBlock_.store(frames);
  device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
