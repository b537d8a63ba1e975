// The sound card through the desktop's sound server (PulseAudio, or PipeWire's pipewire-pulse,
// which serve the same API): float stereo at the configured rate, pulled by the server's thread
// as it needs it. Its heard clock comes from the server's own timing of the stream (interpolated
// between the server's updates), so that players report the sample coming out of the speaker
// now, the server's buffering included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioConfiguration.h"
#include "engine/audio/AudioDevice.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace engine {

class PulseAudioDevice final : public AudioDevice {
 public:
  // Connects to the sound server; null when none answers, with `problem` saying why.
  static std::unique_ptr<AudioDevice> Open(const AudioConfiguration& configuration, std::string* problem);
  ~PulseAudioDevice() override;

  std::string_view Name() const override { return "pulse"; }
  int SampleRate() const override { return rate_; }
  double LatencySeconds() const override { return latency_; }
  double HeardFrames() const override;
  bool IsRealTime() const override { return true; }
  bool Start(Mixer& mixer) override;
  void Stop() override;

 private:
  PulseAudioDevice() = default;
  bool Connect(const AudioConfiguration& configuration, std::string* problem);
  static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  int rate_ = 0;
  double latency_ = 0.0;
  Mixer* mixer_ = nullptr;  // read by the server's thread under the loop's lock
  double startUsec_ = 0.0;  // the stream's time when Start was called
  std::int64_t writtenFrames_ = 0;  // written to the stream since it was made (the server's thread, under the lock)
  mutable double lastHeard_ = 0.0;
  std::vector<float> silence_;
};

}  // namespace engine
