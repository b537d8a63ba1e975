// Decoded audio files, shared: asking twice for a file gives the same clip, decoded once. Only
// the clip asked for last is kept when nothing else holds it, so a game with many long songs
// keeps one of them in memory (the one playing, ready again for a replay) and frees the others
// once their players let them go. Main thread only.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipCache {
 public:
  AudioClipCache() = delete;

  // The file's clip, decoded now unless it is still held somewhere; a file that does not
  // decode gives an empty clip (with Load's warning), which is not kept.
  static std::shared_ptr<const AudioClip> Get(const std::filesystem::path& path);
  // Forgets every clip (those still held elsewhere live on with their holders).
  static void Clear();
};

}  // namespace engine
