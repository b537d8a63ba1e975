// Where a player's screenshots go: the desktop's pictures folder as `xdg-user-dir PICTURES`
// names it, when that names a folder other than the home folder itself (which is what it says
// when none is set up); else ~/Pictures/<appFolder>/. The folder is made when missing. Main
// thread only (it runs a short command).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class PicturesDirectory {
 public:
  PicturesDirectory() = delete;

  // Empty when there is no home folder to fall back on.
  static std::filesystem::path Find(const std::string& appFolder);
  // A file name for a picture taken now: "<prefix> 2027-01-05 02-31-07.png".
  static std::string TimestampedName(const std::string& prefix);
};

}  // namespace engine
