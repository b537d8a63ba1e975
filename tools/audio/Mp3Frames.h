// An MP3 file followed frame by frame through its frame headers, without decoding it: each
// header says how many bytes its frame takes, so a file that stops partway through its last
// frame shows it, even without the encoder's header that gives the whole length (which only
// some encoders write, and without which the length is an estimate from the bit rate).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tools {

class Mp3Frames {
 public:
  Mp3Frames() = delete;

  struct Followed {
    // How many bytes the last frame lacks: 0 when the frames run exactly to the end (or to the
    // tags after them), more when the last one stops short.
    std::int64_t shortBy = 0;
    // The audio frames (samples of each channel) the frames hold by their headers, the
    // encoder's header frame among them when there is one.
    std::int64_t audioFrames = 0;
  };

  // The file's frames followed from the first to the end; nullopt when they cannot be (not MPEG
  // audio, a damaged frame, free-format bit rates, or data after the frames that is no known
  // tag): nothing is known of its end then.
  static std::optional<Followed> Follow(const std::filesystem::path& file);
};

}  // namespace tools
