/*
 * Appends each rendered block to memory, to a file, to both or neither.
 */
#include "engine/audio/VirtualAudioDevice.h"

namespace engine {

void VirtualAudioDevice::Consume(std::span<const float> stereo) {
  if (capture_) captured_.insert(captured_.end(), stereo.begin(), stereo.end());
  if (file_) file_->Write(stereo, SampleRate());
}

}  // namespace engine
