// What the game falls back to when no sound card can be opened: nothing is heard, but it is
// engine-clocked like the virtual device (see ClockedAudioDevice), so songs still move on in
// real time and the rhythm code keeps its beat. The mixed samples are discarded.
#pragma once

#include "engine/audio/ClockedAudioDevice.h"

namespace engine {

class SilentAudioDevice final : public ClockedAudioDevice {
 public:
  explicit SilentAudioDevice(int sampleRate) : ClockedAudioDevice(sampleRate) {}

  std::string_view Name() const override { return "silent"; }

 protected:
  void Consume(std::span<const float> /*stereo*/) override {}
};

}  // namespace engine
