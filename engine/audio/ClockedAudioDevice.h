// An output driven by the engine's own clock instead of a sound card: each Advance renders
// exactly the frames due, so that the total rendered is always llround(total seconds * rate)
// and positions never drift from the engine's clock, however many frames run. It renders on the
// game thread and has no latency, and fills the mixer's streams there before each block, so a
// streamed song is always ready when it is mixed. What happens to the samples is up to the subclass.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class ClockedAudioDevice : public AudioDevice {
 public:
  explicit ClockedAudioDevice(int sampleRate);

  int SampleRate() const override { return sampleRate_; }
  double LatencySeconds() const override { return 0.0; }
  bool IsRealTime() const override { return false; }
  bool Start(Mixer& mixer) override;
  void Stop() override;
  // Ignored while stopped and for negative or non-finite deltas.
  void Advance(double realSeconds) override;

  double ElapsedSeconds() const { return elapsed_; }
  std::int64_t RenderedFrames() const { return rendered_; }

 protected:
  // Each rendered chunk, interleaved stereo.
  virtual void Consume(std::span<const float> stereo) = 0;

 private:
  int sampleRate_;
  Mixer* mixer_ = nullptr;  // set between Start and Stop
  double elapsed_ = 0.0;
  std::int64_t rendered_ = 0;
  std::vector<float> buffer_;
};

}  // namespace engine
