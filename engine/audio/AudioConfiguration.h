// How the audio output is opened. The game reads it back from the AudioSystem (the device may
// settle on another rate than asked) and hands a changed copy to AudioSystem::Reset.
#pragma once

namespace engine {

struct AudioConfiguration {
  int sampleRate = 48000;
  // Frames per device callback; engine-clocked devices render whatever the frame needs instead.
  int bufferFrames = 512;

  bool operator==(const AudioConfiguration&) const = default;
};

}  // namespace engine
