// The headless output for tests and runs without sound: engine-clocked (see ClockedAudioDevice)
// and, when asked, it keeps what it rendered so a test can look at the mix.
#pragma once

#include <vector>

#include "engine/audio/ClockedAudioDevice.h"

namespace engine {

class VirtualAudioDevice final : public ClockedAudioDevice {
 public:
  explicit VirtualAudioDevice(int sampleRate) : ClockedAudioDevice(sampleRate) {}

  std::string_view Name() const override { return "virtual"; }

  // Keep rendered frames (interleaved stereo) from now on, or stop keeping them.
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<float>& Captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

 protected:
  void Consume(std::span<const float> stereo) override;

 private:
  bool capture_ = false;
  std::vector<float> captured_;
};

}  // namespace engine
