// Files read whole by the game and its tools, opened so that a special file in a file's place
// never stalls or floods them: opened without waiting (a FIFO nobody writes would block the
// open for ever), checked to be a regular file (a device such as /dev/zero never ends), and
// read up to a size limit suited to what the file holds.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class RegularFile {
 public:
  RegularFile() = delete;

  // What JSON files (assets, songs, settings) may weigh: far more than any of them does.
  static constexpr std::size_t kMostJsonBytes = std::size_t{8} << 20;

  // The whole file, or nullopt with one line in `error` naming the file and why: missing, a
  // folder, a FIFO, a device or another special file, larger than `limit` bytes, unreadable.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t limit, std::string* error);
  // A descriptor open for reading on the regular file `file` (blocking reads again once open),
  // or -1 with one line in `error`; the caller closes it.
  static int Open(const std::filesystem::path& file, std::string* error);
  // Why a store or cache file at `file` cannot be used (something there that is not a regular
  // file), or empty when it is one or nothing is there.
  static std::string NotRegular(const std::filesystem::path& file);
};

}  // namespace engine
