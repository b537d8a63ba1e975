// The game configuration: the music delay and the song list the menus show, read once per run
// from assets/config.json. The file names song folders under assets/songs/; the player's own
// songs, imported into <data dir>/songs/, follow the configured ones. Main thread only.
//
// assets/config.json:
//   { "musicDelay": 0.55, "songsList": ["sunrise", "night-drive"] }
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "music/SongData.h"

class SongIndex;

class GameConfig {
 public:
  // Seconds, within [0, maxMusicDelay]; nothing in play reads it.
  float musicDelay = 0.0f;
  std::vector<Halvex::SongDataRef> songsList;

  static constexpr float maxMusicDelay = 5.0f;

  float GetMusicDelay() const { return musicDelay; }

  // Reads `configFile` and the songs it lists (folders under songs/ beside the file), then the
  // user's songs in `userDataDir`/songs/*/song.json (no user songs when `userDataDir` is empty).
  // With a `userDataDir`, a song whose files have not changed since it was last read whole is
  // taken from the song index there (SongIndex): title and unlock flag only, `listedOnly`.
  // A missing or malformed configuration returns nothing with `error` set to one line; a song
  // that fails to load is left out with one "SONGS:" warning and the others still load.
  static std::optional<GameConfig> Load(const std::filesystem::path& configFile,
                                        const std::filesystem::path& userDataDir, std::string* error);

  // `song` read whole, if only its listing was read: the list's entry is replaced by it. A song
  // that no longer loads warns and stays as it was listed (null stays null).
  Halvex::SongDataRef Complete(const Halvex::SongDataRef& song);

 private:
  // Appends the songs found in `folder`/*/song.json, in folder-name order, as `songType`.
  void AddSongsFrom(const std::filesystem::path& folder, const std::string& songType, SongIndex* index);
  // Lists one song folder from the index, or loads it whole, and appends it; or warns and
  // leaves it out.
  void AddSong(const std::filesystem::path& folder, const std::string& songType, SongIndex* index);
};
