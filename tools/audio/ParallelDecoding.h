// A long song decoded in pieces side by side, each written in place into room made at once for
// all of its samples, the channels averaged to one when mixing to mono.
// Threading: each call starts and joins threads of its own.
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "tools/audio/AudioFile.h"

namespace tools {

class ParallelDecoding {
 public:
  ParallelDecoding() = delete;

  // Hears the frames decoded so far, all parts together, about every 50 ms on the calling thread
  // while the parts decode. It may throw: the parts stop at their next piece and are joined
  // before the exception goes on.
  using Decoded = std::function<void(std::int64_t frames)>;

  // An Ogg Vorbis song of the very format and length libsndfile reads in `info`, decoded with
  // libvorbisfile from the file's bytes read once, in several pieces per part; false (nothing
  // set) when the file is no such song or a piece fails. libsndfile's own Vorbis reading copies
  // every sample once more and reads the file again for every part; both give the same samples.
  static bool WithVorbis(const std::filesystem::path& file, const SF_INFO& info, bool mixToMono, std::size_t parts,
                         DecodedAudio& audio, const Decoded& decoded = {});
  // Any file libsndfile seeks in, one part per thread, each from its own handle sought to its
  // first frame; the last part reads on to wherever the decoder stops. False when a part fails
  // or falls short of its length.
  static bool WithSndfile(const std::filesystem::path& file, const SF_INFO& info, bool mixToMono, std::size_t parts,
                          DecodedAudio& audio, const Decoded& decoded = {});
};

}  // namespace tools
