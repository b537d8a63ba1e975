// Songs' audio files, shared: asking twice for a file gives the same clip, opened once. The clips
// are streamed (AudioClip::Open): only their format and length are read here, and each player
// reads the file as it plays, so a long song costs no more memory than a short one. Only the
// clip asked for last is kept when nothing else holds it. Main thread only.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipCache {
 public:
  AudioClipCache() = delete;

  // The file's clip, opened now unless it is still held somewhere; a file that cannot be used
  // gives an empty clip (with Open's warning), which is not kept.
  static std::shared_ptr<const AudioClip> Get(const std::filesystem::path& path);
  // Forgets every clip (those still held elsewhere live on with their holders).
  static void Clear();
};

}  // namespace engine
