#include "tools/import/ListedSongs.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "engine/platform/JsonFile.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> TitleIn(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_regular_file(folder / "song.json", ec)) return std::nullopt;
  const auto json = engine::JsonFile::Read(folder / "song.json");
  if (!json || !json->is_object() || !json->contains("title") || !(*json)["title"].is_string()) return std::nullopt;
  return (*json)["title"].get<std::string>();
}

}  // namespace

std::vector<ListedSong> ListedSongs::Bundled(const fs::path& assetsDir) {
  std::vector<ListedSong> songs;
  if (assetsDir.empty()) return songs;
  const auto config = engine::JsonFile::Read(assetsDir / "config.json");
  if (!config || !config->is_object() || !config->contains("songsList") || !(*config)["songsList"].is_array())
    return songs;
  for (const auto& name : (*config)["songsList"]) {
    if (!name.is_string()) continue;
    const fs::path folder = assetsDir / "songs" / name.get<std::string>();
    if (const auto title = TitleIn(folder)) songs.push_back({*title, folder});
  }
  return songs;
}

std::vector<ListedSong> ListedSongs::In(const fs::path& songsFolder) {
  std::vector<fs::path> folders;
  std::error_code ec;
  for (fs::directory_iterator it(songsFolder, ec), end; !ec && it != end; it.increment(ec)) folders.push_back(it->path());
  std::sort(folders.begin(), folders.end());
  std::vector<ListedSong> songs;
  for (const auto& folder : folders)
    if (const auto title = TitleIn(folder)) songs.push_back({*title, folder});
  return songs;
}

bool ListedSongs::SameTitle(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace tools
