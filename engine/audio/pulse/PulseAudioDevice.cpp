/*
 * Runs a playback stream on PulseAudio's threaded main loop. Opening builds the loop, context and
 * stream in turn, waiting for the context and then the stream to become ready; the stream stays
 * corked until Start hands over a mixer, and Stop takes the mixer away again. The loop's thread
 * asks for samples through OnWrite, while the game's calls take the loop's lock to share the mixer
 * pointer and the clock's fields. The heard position is the stream's time less the moment at which
 * the mixer's first frame plays.
 */
#include "engine/audio/pulse/PulseAudioDevice.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// One allowance for both waits: Connect sets the deadline once and tests it for the context and
// again for the stream.
constexpr auto kConnectTimeout = std::chrono::seconds(2);

// Holds the loop's lock for a scope (the server's thread takes it around every callback).
class Locked {
 public:
  // Not for the loop's own thread, so OnWrite, which runs there with the lock already held, makes
  // none.
  explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~Locked() { pa_threaded_mainloop_unlock(loop_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

void Signal(pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }
void SignalStream(pa_stream*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

}  // namespace

std::unique_ptr<AudioDevice> PulseAudioDevice::Open(const AudioConfiguration& configuration, std::string* problem) {
  std::unique_ptr<PulseAudioDevice> device(new PulseAudioDevice());
  if (!device->Connect(configuration, problem)) return nullptr;
  Log::Info("AUDIO: sound server stream at " + std::to_string(device->rate_) + " Hz, latency " +
            std::to_string(std::lround(device->latency_ * 1000.0)) + " ms as the server reports it");
  return device;
}

bool PulseAudioDevice::Connect(const AudioConfiguration& configuration, std::string* problem) {
  const auto fail = [&](const std::string& why) {
    if (problem) *problem = why;
    return false;
  };
  const auto serverSays = [&] { return std::string(pa_strerror(pa_context_errno(context_))); };
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) return fail("no sound server (its connection could not be made)");
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Rally Beat");
  if (!context_) return fail("no sound server (its connection could not be made)");
  pa_context_set_state_callback(context_, &Signal, loop_);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    return fail("no sound server (" + serverSays() + ")");
  if (pa_threaded_mainloop_start(loop_) < 0) return fail("no sound server (its connection could not be made)");
  // Held until Connect returns; each wait releases it meanwhile so that the callbacks can run and
  // signal. It is gone before Open destroys a failed device, whose destructor must stop the loop
  // without it.
  Locked lock(loop_);
  const auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY) break;
    if (!PA_CONTEXT_IS_GOOD(state) || std::chrono::steady_clock::now() > deadline)
      return fail("no sound server (" + serverSays() + ")");
    pa_threaded_mainloop_wait(loop_);
  }

  rate_ = configuration.sampleRate;
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate_), 2};
  stream_ = pa_stream_new(context_, "Rally Beat", &spec, nullptr);
  if (!stream_) return fail("the sound server refused the stream (" + serverSays() + ")");
  pa_stream_set_state_callback(stream_, &SignalStream, loop_);
  pa_stream_set_write_callback(stream_, &PulseAudioDevice::OnWrite, this);
  // About two of the game's blocks in the server: small, yet safe from underruns.
  const auto frameBytes = static_cast<std::uint32_t>(2 * sizeof(float));
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  // With bufferFrames 256 this asks for 512 frames of 8 bytes, 4096 bytes; the fields at -1 are
  // left for the server to choose.
  attr.tlength = static_cast<std::uint32_t>(2 * std::clamp(configuration.bufferFrames, 64, 4096)) * frameBytes;
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                    PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
  if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
    return fail("the sound server refused the stream (" + serverSays() + ")");
  for (;;) {
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state == PA_STREAM_READY) break;
    if (!PA_STREAM_IS_GOOD(state) || std::chrono::steady_clock::now() > deadline)
      return fail("the sound server refused the stream (" + serverSays() + ")");
    pa_threaded_mainloop_wait(loop_);
  }
  // The server may grant another length than the one asked for: 512 frames granted at 48000 Hz
  // make about 10.7 ms.
  if (const pa_buffer_attr* got = pa_stream_get_buffer_attr(stream_))
    latency_ = static_cast<double>(got->tlength) / frameBytes / rate_;
  silence_.resize(static_cast<std::size_t>(8192) * 2);
  return true;
}

PulseAudioDevice::~PulseAudioDevice() {
  // The thread stops first so that no callback meets a half-dismantled device. Connect can fail at
  // any step, hence the null checks.
  if (loop_) pa_threaded_mainloop_stop(loop_);
  if (stream_) {
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_) pa_threaded_mainloop_free(loop_);
}

void PulseAudioDevice::OnWrite(pa_stream* stream, std::size_t bytes, void* self) {
  auto* device = static_cast<PulseAudioDevice*>(self);
  // The server may offer less room than asked for, so it is filled in pieces: 4096 bytes with 1024
  // offered each time take four passes of 128 frames.
  while (bytes > 0) {
    void* data = nullptr;
    std::size_t size = bytes;
    if (pa_stream_begin_write(stream, &data, &size) < 0 || !data) return;
    const int frames = static_cast<int>(size / (2 * sizeof(float)));
    if (frames == 0) {
      pa_stream_cancel_write(stream);
      return;
    }
    auto* out = static_cast<float*>(data);
    // Silence written before Start is counted in writtenFrames_ too, which Start relies on.
    if (device->mixer_)
      device->mixer_->Render(out, frames);
    else
      std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    const std::size_t used = static_cast<std::size_t>(frames) * 2 * sizeof(float);
    pa_stream_write(stream, data, used, nullptr, 0, PA_SEEK_RELATIVE);
    device->writtenFrames_ += frames;
    bytes -= std::min(bytes, used);
  }
}

double PulseAudioDevice::HeardFrames() const {
  if (!stream_) return lastHeard_;
  Locked lock(loop_);
  pa_usec_t usec = 0;
  // With Start at 4800 written frames and 48000 Hz, startUsec_ is 100000; a stream time of 150000
  // then gives 2400 frames. While the earlier silence still plays the difference is negative and
  // the maximum keeps 0; a failed query returns the last value.
  if (pa_stream_get_time(stream_, &usec) >= 0)
    lastHeard_ = std::max(lastHeard_, (static_cast<double>(usec) - startUsec_) * rate_ / 1e6);
  return lastHeard_;
}

bool PulseAudioDevice::Start(Mixer& mixer) {
  Locked lock(loop_);
  // Frames rendered from now on count from here; the silence written before is not ours. The
  // count is our own: the stream's timing info may not have caught up with the latest writes.
  startUsec_ = static_cast<double>(writtenFrames_) * 1e6 / rate_;
  lastHeard_ = 0.0;
  mixer_ = &mixer;
  pa_operation* op = pa_stream_cork(stream_, 0, nullptr, nullptr);
  if (op) pa_operation_unref(op);
  return true;
}

void PulseAudioDevice::Stop() {
  if (!loop_ || !stream_) return;
  HeardFrames();  // kept for the heard positions of a reset
  // Clearing the pointer under the lock waits out a callback in Render, so once Stop returns the
  // mixer is no longer used.
  Locked lock(loop_);
  mixer_ = nullptr;
  pa_operation* op = pa_stream_cork(stream_, 1, nullptr, nullptr);
  if (op) pa_operation_unref(op);
}

}  // namespace engine
