#include "engine/platform/DataDirectory.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kFolderName = "rallybeat";

// An unset or empty variable counts as absent. XDG_DATA_HOME must be absolute to count at all,
// as the XDG base-directory rules say, so a stray relative value cannot scatter data around.
std::filesystem::path FromEnvironment(const char* name, bool mustBeAbsolute) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  std::filesystem::path path(value);
  if (mustBeAbsolute && !path.is_absolute()) return {};
  return path;
}

std::filesystem::path Choose(const std::string& overrideDir) {
  if (!overrideDir.empty()) return overrideDir;
  if (auto xdg = FromEnvironment("XDG_DATA_HOME", true); !xdg.empty()) return xdg / kFolderName;
  if (auto home = FromEnvironment("HOME", false); !home.empty()) return home / ".local" / "share" / kFolderName;
  Log::Warning("DATA: neither XDG_DATA_HOME nor HOME is set; keeping data in ./rallybeat-data");
  return std::filesystem::path("rallybeat-data");
}

}  // namespace

std::filesystem::path DataDirectory::Locate(const std::string& overrideDir) { return Choose(overrideDir); }

std::filesystem::path DataDirectory::Resolve(const std::string& overrideDir) {
  std::filesystem::path dir = Choose(overrideDir);
  // A folder that cannot be made is reported by whatever then fails to use it (the preference
  // store, the importer), once, with what it means for the player.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace engine
