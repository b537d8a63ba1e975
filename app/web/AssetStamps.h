// The asset package's files in the page get the page load's time as their modification time, so
// the song index (which trusts a song's files while their sizes and times stay the same) would
// never match and every load would read every bundled song whole. The package cannot change
// within one build, so each of its files can carry one time that stands for the build instead.
#pragma once

#include <filesystem>
#include <string_view>

namespace app {

class AssetStamps {
 public:
  // Gives every regular file under `folder` the modification time that stands for `build` (any
  // text that names the build, e.g. its version and commit).
  static void Settle(const std::filesystem::path& folder, std::string_view build);

 private:
  // That time: the same for the same text, another for another.
  static std::filesystem::file_time_type TimeOf(std::string_view build);
};

}  // namespace app
