/*
 * Load works in two stages: a fault in the configuration itself ends it with one message, while a
 * song that fails later costs only a warning. Configured and user folders both go through AddSong,
 * which takes a listing from the index or reads the song whole, then refuses look-alike titles.
 * Complete later replaces a listed-only entry with the whole song. The index exists only when a
 * user data folder is given.
 */
#include "music/GameConfig.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/UnicodeText.h"
#include "music/SongIndex.h"
#include "music/SongLoader.h"
#include "services/AnalyticsIds.h"
#include "services/AssetJson.h"

namespace fs = std::filesystem;

std::optional<GameConfig> GameConfig::Load(const fs::path& configFile, const fs::path& userDataDir,
                                           std::string* error) {
  const auto json = AssetJson::ReadObject(configFile, error);
  if (!json) return std::nullopt;
  const std::string where = configFile.string() + ": ";
  // Sets the message and yields the empty result in one expression, so that a check can end the
  // load with a single return.
  auto fail = [&](const std::string& what) -> std::optional<GameConfig> {
    if (error) *error = where + what;
    return std::nullopt;
  };

  GameConfig config;
  const std::string problem = AssetJson::ReadFloatMember(*json, "musicDelay", config.musicDelay);
  if (!problem.empty()) return fail(problem);
  if (config.musicDelay < 0.0f || config.musicDelay > maxMusicDelay) {
    return fail("member 'musicDelay' " + AssetJson::NumberText(config.musicDelay) + " must be from 0 to " +
                AssetJson::NumberText(maxMusicDelay));
  }

  const auto list = json->find("songsList");
  if (list == json->end()) return fail("member 'songsList' is missing");
  if (!list->is_array()) return fail("member 'songsList' must be an array of song folder names");
  std::vector<fs::path> folders;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    const std::string at = "songsList[" + std::to_string(i) + "] ";
    if (!entry.is_string() || entry.get<std::string>().empty()) return fail(at + "must be a song folder name");
    const fs::path name(entry.get<std::string>());
    // Joining a path with an absolute one discards the left side, so a rooted name would escape
    // songs/. Any ".." part is refused, even in "a/../b", which would stay inside; "a/b" passes.
    const bool leaves = name.has_root_path() || std::find(name.begin(), name.end(), "..") != name.end();
    if (leaves) return fail(at + "'" + name.string() + "' must name a folder inside songs/");
    folders.push_back(configFile.parent_path() / "songs" / name);
  }
  for (const auto& [name, value] : json->items()) {
    if (name != "musicDelay" && name != "songsList")
      engine::Log::Warning("SONGS: " + where + "unknown member '" + name + "' ignored");
  }

  std::optional<SongIndex> index;
  if (!userDataDir.empty()) index.emplace(userDataDir / SongIndex::fileName);
  // Null without a user data folder; AddSong then reads each song whole and remembers nothing.
  SongIndex* listing = index ? &*index : nullptr;
  // Configured songs go in first, so when a user's song has a look-alike title, the configured one
  // stays.
  for (const auto& folder : folders) config.AddSong(folder, SongTypeId::EmbededSong, listing);
  if (!userDataDir.empty()) config.AddSongsFrom(userDataDir / "songs", SongTypeId::UserSong, listing);
  if (index) {
    // Saved after both passes, so that songs remembered in either are included.
    index->Save();
    // Tells whether the list opened from the index or had to read the songs' files.
    engine::Log::Info("SONGS: " + std::to_string(index->ListedCount()) + " listed from the song index, " +
                      std::to_string(index->MissedCount()) + " read whole");
  }
  return config;
}

Halvex::SongDataRef GameConfig::Complete(const Halvex::SongDataRef& song) {
  if (!song || !song->listedOnly) return song;
  auto loaded = SongLoader::Load(song->folder, song->songType);
  if (!loaded) {
    engine::Log::Warning("SONGS: " + loaded.error + "; the song stays as it was listed");
    return song;
  }
  // `song` may itself refer to an entry of this list, which the assignment changes; the return
  // below therefore uses loaded.song.
  for (auto& listed : songsList)
    if (listed == song) listed = loaded.song;
  return loaded.song;
}

void GameConfig::AddSongsFrom(const fs::path& folder, const std::string& songType, SongIndex* index) {
  // The error_code overloads report a file system failure through ec instead of throwing.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;  // no songs imported yet
  std::vector<fs::path> found;
  // An error ends the walk, but the folders found up to then are still sorted and added.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    // Anything named song.json counts, so that the loader says what is wrong with one that is no
    // file; a hidden folder is an import putting a song together, never a song.
    if (!it->path().filename().string().starts_with(".") && fs::exists(it->path() / SongLoader::songFile, fileError))
      found.push_back(it->path());
  }
  if (ec) engine::Log::Warning("SONGS: cannot list " + folder.string() + ": " + ec.message());
  // Directory iteration has no specified order. Sorting keeps the list stable between runs, and
  // with it the choice of which look-alike title wins.
  std::sort(found.begin(), found.end());
  for (const auto& songFolder : found) AddSong(songFolder, songType, index);
}

void GameConfig::AddSong(const fs::path& folder, const std::string& songType, SongIndex* index) {
  // Without an index, or when it has no listing for the folder, the song is null and the full load
  // below runs.
  SongLoader::Result loaded{index ? index->Listed(folder, songType) : nullptr, ""};
  if (!loaded) {
    loaded = SongLoader::Load(folder, songType);
    if (!loaded) {
      engine::Log::Warning("SONGS: " + loaded.error + "; song left out");
      return;
    }
    // Done before the title check, so even a song then left out for its title is handed to the
    // index.
    if (index) index->Remember(*loaded.song);
  }
  // Two songs of one title would share one saved record, and two whose titles only look alike
  // could not be told apart in the list: the first listed keeps the title.
  const std::string key = engine::UnicodeText::LookAlikeKey(loaded.song->title);
  const auto sameTitle = [&](const Halvex::SongDataRef& listed) {
    return engine::UnicodeText::LookAlikeKey(listed->title) == key;
  };
  if (const auto first = std::find_if(songsList.begin(), songsList.end(), sameTitle); first != songsList.end()) {
    engine::Log::Warning("SONGS: " + folder.string() + " is titled \"" + loaded.song->title +
                         "\" like a song listed before it, \"" + (*first)->title + "\"; song left out");
    return;
  }
  songsList.push_back(std::move(loaded.song));
}
