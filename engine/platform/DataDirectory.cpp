#include "engine/platform/DataDirectory.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "rallybeat";

// An unset or empty variable counts as absent. XDG_DATA_HOME must be absolute to count at all,
// as the XDG base-directory rules say, so a stray relative value cannot scatter data around.
fs::path FromEnvironment(const char* name, bool mustBeAbsolute) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  fs::path path(value);
  if (mustBeAbsolute && !path.is_absolute()) return {};
  return path;
}

constexpr const char* kNoHomeFolder = "rallybeat-data";

fs::path Choose(const std::string& overrideDir) {
  if (!overrideDir.empty()) return overrideDir;
  if (auto xdg = FromEnvironment("XDG_DATA_HOME", true); !xdg.empty()) return xdg / kFolderName;
  if (auto home = FromEnvironment("HOME", false); !home.empty()) return home / ".local" / "share" / kFolderName;
  return fs::path(kNoHomeFolder);
}

// A run resolves its folder more than once (the session, the window, the importer): the player
// is told once that the data has no home to go to.
void SayWhenHomeless(const std::string& overrideDir, const fs::path& chosen) {
  static std::atomic<bool> said{false};
  if (overrideDir.empty() && chosen == kNoHomeFolder && !said.exchange(true))
    Log::Warning("DATA: neither XDG_DATA_HOME nor HOME is set; keeping data in ./rallybeat-data");
}

// The folder as the file system sees it (symlinks and dots resolved as far as it exists).
fs::path Real(const fs::path& folder) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) real = fs::absolute(folder, ec).lexically_normal();
  // "a/b/" and "a/b" are one folder.
  if (!real.has_filename()) real = real.parent_path();
  return real;
}

bool StartsWith(const fs::path& path, const fs::path& prefix) {
  return std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end()).first == prefix.end();
}

// A folder already named kSubfolder is the player's own (a resolved folder resolves to itself).
fs::path KeptApart(const fs::path& chosen, const fs::path& keepApartFrom) {
  if (keepApartFrom.empty() || Real(chosen).filename() == DataDirectory::kSubfolder ||
      !DataDirectory::Overlap(chosen, keepApartFrom))
    return chosen;
  return chosen / DataDirectory::kSubfolder;
}

}  // namespace

bool DataDirectory::Overlap(const fs::path& a, const fs::path& b) {
  const fs::path realA = Real(a), realB = Real(b);
  return StartsWith(realA, realB) || StartsWith(realB, realA);
}

fs::path DataDirectory::Locate(const std::string& overrideDir, const fs::path& keepApartFrom) {
  return KeptApart(Choose(overrideDir), keepApartFrom);
}

fs::path DataDirectory::Resolve(const std::string& overrideDir, const fs::path& keepApartFrom) {
  const fs::path chosen = Choose(overrideDir);
  SayWhenHomeless(overrideDir, chosen);
  fs::path dir = KeptApart(chosen, keepApartFrom);
  // A folder that cannot be made is reported by whatever then fails to use it (the preference
  // store, the importer), once, with what it means for the player.
  std::error_code ec;
  const bool made = fs::create_directories(dir, ec);
  if (made && dir != chosen)
    Log::Warning("DATA: the data folder " + chosen.string() + " overlaps the game's assets folder " +
                 keepApartFrom.string() + "; your progress and songs are kept apart, in " + dir.string());
  return dir;
}

}  // namespace engine
