// Finds the song a player names on the command line: the folder of a song (a song of the
// player's own, started as it is), else a title of the song list, matched exactly or, when
// only one title fits, regardless of case. A name that fits no song, or several titles that
// differ only in case, gets one line that lists the titles there are.
#pragma once

#include <string>

#include "music/GameConfig.h"
#include "music/SongData.h"

class SongFinder {
 public:
  SongFinder() = delete;

  // Either the song or the reason there is none.
  struct Result {
    Halvex::SongDataRef song;
    std::string error;  // empty when `song` is set
    explicit operator bool() const { return song != nullptr; }
  };

  // `name` is a song folder or a title of `config`'s song list.
  static Result Find(const GameConfig& config, const std::string& name);
  // The song list's first unlocked song.
  static Result FirstUnlocked(const GameConfig& config);
  // The titles of the song list, quoted and comma-separated, in list order, once each.
  static std::string TitleList(const GameConfig& config);
};
