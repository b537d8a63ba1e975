// The headless output for tests and runs without sound: engine-clocked (see ClockedAudioDevice)
// and, when asked, it keeps what it rendered so a test can look at the mix, or writes it to a
// WAV file through an AudioCapture (which may outlive it and go on with the next device).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/ClockedAudioDevice.h"

namespace engine {

class VirtualAudioDevice final : public ClockedAudioDevice {
 public:
  explicit VirtualAudioDevice(int sampleRate, std::shared_ptr<AudioCapture> file = nullptr)
      : ClockedAudioDevice(sampleRate), file_(std::move(file)) {}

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
  std::shared_ptr<AudioCapture> file_;
};

}  // namespace engine
