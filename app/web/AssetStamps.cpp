#include "app/web/AssetStamps.h"

#include <chrono>
#include <cstdint>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace app {

fs::file_time_type AssetStamps::TimeOf(std::string_view build) {
  // FNV-1a: a hash that is the same in every build of the game, unlike std::hash.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : build) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  // Whole seconds within about thirty years of the clock's epoch: far from any real time a file
  // could be given, and exact in every file system's time stamps.
  constexpr std::uint64_t span = 30ULL * 365 * 24 * 3600;
  return fs::file_time_type(std::chrono::seconds(static_cast<std::int64_t>(hash % span)));
}

void AssetStamps::Settle(const fs::path& folder, std::string_view build) {
  const fs::file_time_type time = TimeOf(build);
  std::error_code ec;
  int failed = 0;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    fs::last_write_time(it->path(), time, fileError);
    if (fileError) ++failed;
  }
  if (ec || failed > 0)
    engine::Log::Warning("ASSETS: could not stamp every file under " + folder.string() +
                         "; the song list reads those songs whole");
}

}  // namespace app
