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

  // How many bytes the file's last frame lacks: 0 when its frames run exactly to the end (or to
  // the tags after them), more when the last one stops short. Nullopt when the frames cannot be
  // followed from the first to the end (not MPEG audio, a damaged frame, free-format bit rates,
  // or data after the frames that is no known tag): nothing is known of its end then.
  static std::optional<std::int64_t> LastFrameShortBy(const std::filesystem::path& file);
};

}  // namespace tools
