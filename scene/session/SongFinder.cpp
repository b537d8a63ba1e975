/*
 * Resolves a name in a fixed order: a song folder on disk, then an exact title, then a title that
 * differs only in case. The first step that applies decides the result, and null entries in the
 * song list are skipped throughout.
 */
#include "scene/session/SongFinder.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/base/UnicodeText.h"
#include "music/SongLoader.h"
#include "services/AnalyticsIds.h"

namespace fs = std::filesystem;

namespace {

// Each title is kept once, at its first place in the list. Find relies on this: two songs both
// titled "Echo" count as one title, not as an ambiguous pair.
std::vector<std::string> Titles(const GameConfig& config) {
  std::vector<std::string> titles;
  for (const auto& song : config.songsList)
    if (song && std::find(titles.begin(), titles.end(), song->title) == titles.end()) titles.push_back(song->title);
  return titles;
}

// Like the music manager's lookup, the last song of that title wins.
Halvex::SongDataRef LastTitled(const GameConfig& config, const std::string& title) {
  // The loop runs to the end on purpose, each match replacing the one before; null when nothing
  // matches.
  Halvex::SongDataRef found;
  for (const auto& song : config.songsList)
    if (song && song->title == title) found = song;
  return found;
}

std::string Quoted(const std::vector<std::string>& titles) {
  std::string list;
  for (const auto& title : titles) list += (list.empty() ? "\"" : ", \"") + title + "\"";
  return list.empty() ? "none" : list;
}

}  // namespace

std::string SongFinder::TitleList(const GameConfig& config) { return Quoted(Titles(config)); }

SongFinder::Result SongFinder::Find(const GameConfig& config, const std::string& name) {
  // With an error code, exists reports a failed lookup as false instead of throwing, and the name
  // is then tried as a title.
  std::error_code ec;
  const fs::path asFolder(name);
  // Whatever stands at <folder>/song.json goes to the loader, which says what is wrong with it.
  if (fs::exists(asFolder / SongLoader::songFile, ec)) {
    // Returned even when loading failed, so a damaged song folder reports its own error and is not
    // looked up as a title.
    auto loaded = SongLoader::Load(asFolder, SongTypeId::UserSong);
    return {loaded.song, loaded.error};
  }
  if (auto exact = LastTitled(config, name)) return {exact, {}};

  // For "echo", a list with only "Echo" gives that song, while "Echo" and "ECHO" together give the
  // error that names both.
  std::vector<std::string> alike;
  for (const auto& title : Titles(config))
    if (engine::UnicodeText::SameIgnoringCase(title, name)) alike.push_back(title);
  if (alike.size() == 1) return {LastTitled(config, alike.front()), {}};
  Result found;
  if (alike.size() > 1) {
    found.error = "the song title '" + name + "' fits " + Quoted(alike) + "; give one of them exactly";
    return found;
  }
  found.error = "no song titled '" + name + "' and no song folder (with " + SongLoader::songFile +
                ") at that path; the songs are: " + TitleList(config);
  return found;
}

SongFinder::Result SongFinder::FirstUnlocked(const GameConfig& config) {
  for (const auto& song : config.songsList)
    if (song && song->isUnlocked) return {song, {}};
  return {nullptr, "no unlocked song in the game configuration; give one with --song"};
}
