/*
 * Searches for the assets folder in a fixed order, accepting only one that holds settings.json.
 */
#include "engine/platform/AssetDirectory.h"

#include <system_error>

namespace fs = std::filesystem;

bool AssetDirectory::Holds(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "settings.json", ec);
}

std::optional<fs::path> AssetDirectory::Find(const fs::path& chosen, const fs::path& fallback) {
  // A chosen folder that does not fit ends the search; nothing else is tried in its place.
  if (!chosen.empty()) return Holds(chosen) ? std::optional<fs::path>(chosen) : std::nullopt;
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // <prefix>/bin/rallybeat or, as a Debian package puts it, <prefix>/games/rallybeat.
    const fs::path installed = executable.parent_path().parent_path() / "share" / "games" / "rallybeat";
    // For /usr/games/rallybeat this tests /usr/share/games/rallybeat.
    if (Holds(installed)) return installed;
    for (fs::path folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
      if (Holds(folder / "assets")) return folder / "assets";
      // The root's parent is the root itself, so without this break the climb would never end.
      if (folder == folder.root_path()) break;
    }
  }
  if (!fallback.empty() && Holds(fallback)) return fallback;
  return std::nullopt;
}
