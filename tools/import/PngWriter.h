// Writes palette images as PNG files with our own small encoder: rows filtered against the row
// above, then compressed with runs only (fixed-code deflate), which suits flat plots.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

class PngWriter {
 public:
  using Rgb = std::array<std::uint8_t, 3>;

  // `pixels` holds width × height palette indices, row by row; at most 256 colours.
  static bool WriteIndexed(const std::filesystem::path& file, int width, int height,
                           const std::vector<std::uint8_t>& pixels, const std::vector<Rgb>& palette,
                           std::string* error);
  // The zlib stream (fixed-code deflate with runs) of `data`; exposed for tests.
  static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& data);
};

}  // namespace tools
