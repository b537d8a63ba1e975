#include "engine/audio/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's audio context, which SDL's Web Audio output plays through. Its time of the sample
// being heard now: the output timestamp moved on to this moment, else the time of the next
// block less the output latency. Its output latency where the browser tells it (0 before the
// context exists).
EM_JS(double, rb_heard_context_time, (), {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context) return -1;
  if (context.getOutputTimestamp) {
    var stamp = context.getOutputTimestamp();
    if (stamp.contextTime > 0) return stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
  }
  return context.currentTime - (context.outputLatency || context.baseLatency || 0);
});
EM_JS(double, rb_context_time, (), {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  return context ? context.currentTime : -1;
});
EM_JS(double, rb_output_latency, (), {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  return context ? (context.outputLatency || 0) + (context.baseLatency || 0) : 0;
});
#endif

namespace engine {
std::string SdlAudioDevice::Problem(const std::string& what, const char* sdlError) {
  const std::string_view text = sdlError ? sdlError : "";
  constexpr int kLastErrno = 200;
  for (int code = 1; code <= kLastErrno; ++code) {
    const std::string_view reason = std::strerror(code);
    const std::string_view before = text.substr(0, text.size() - std::min(reason.size(), text.size()));
    if (!reason.empty() && text.ends_with(reason) && (before.empty() || before.ends_with(": ")))
      return what + " (" + std::string(reason) + ")";
  }
  return what;
}

std::unique_ptr<AudioDevice> SdlAudioDevice::Open(const AudioConfiguration& configuration, std::string* problem) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (problem)
      *problem = Problem(driver ? std::string("no sound card was found through the audio driver \"") + driver +
                                      "\" that SDL_AUDIODRIVER names"
                                : std::string("no sound card was found"),
                         SDL_GetError());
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
    if (problem) *problem = Problem("the sound card would not open", SDL_GetError());
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  device->name_ = std::string("sdl:") + (driver ? driver : "unknown");
  Log::Info("AUDIO: " + device->name_ + " at " + std::to_string(device->obtained_.freq) +
            " Hz; output latency estimated at " + std::to_string(std::lround(device->LatencySeconds() * 1000.0)) +
            " ms (one buffer; the sound server's own is not known)");
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_ == 0) return;
  Stop();
  SDL_CloseAudioDevice(id_);
}

double SdlAudioDevice::LatencySeconds() const {
  // The block handed over in a callback starts playing once the one before it has drained.
  const double buffer = static_cast<double>(obtained_.samples) / static_cast<double>(obtained_.freq);
#if defined(__EMSCRIPTEN__)
  return buffer + rb_output_latency();  // and the browser's own way to the speaker
#else
  return buffer;
#endif
}

double SdlAudioDevice::HeardFrames() const {
#if defined(__EMSCRIPTEN__)
  // On the audio context's clock: the block handed over at context time C plays from C plus one
  // buffer, and the context says which of its moments is being heard now.
  const double heard = rb_heard_context_time();
  if (heard >= 0.0 && renderedAt_.load() > 0.0) {
    const double buffer = static_cast<double>(obtained_.samples) / static_cast<double>(obtained_.freq);
    const double blockStart = rendered_.load() - lastBlock_.load();
    const double since = std::min(heard - renderedAt_.load() - buffer, lastBlock_.load() / obtained_.freq);
    return blockStart + since * obtained_.freq;
  }
#endif
  const double since =
      std::clamp(Mixer::MonotonicSeconds() - renderedAt_.load(), 0.0, lastBlock_.load() / obtained_.freq);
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
#if defined(__EMSCRIPTEN__)
  device->renderedAt_.store(rb_context_time());  // the audio context's clock, as HeardFrames reads it
#else
  device->renderedAt_.store(Mixer::MonotonicSeconds());
#endif
  device->lastBlock_.store(frames);
  device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
