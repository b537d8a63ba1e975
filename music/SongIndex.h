// What the song list needs of each song (title, unlock flag, audio file), kept in one small file
// in the player's data folder so the list opens without reading every song's tracks. An entry
// stands for a song folder whose song.json and audio file had the sizes and modification times
// it records, and is written only after the whole song loaded well; a song whose files changed
// since is read whole again. A missing or unreadable index is an empty one. Main thread only.
//
// <data dir>/song-index.json:
//   { "version": 1, "songs": [ { "folder": "...", "song": [size, mtime], "audio": [size, mtime],
//                                "title": "...", "isUnlocked": true, "fileName": "...", "audioPath": "..." } ] }
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "music/SongData.h"

class SongIndex {
 public:
  static inline const std::string fileName = "song-index.json";

  // Reads `file` (nothing if it is missing or unreadable).
  explicit SongIndex(std::filesystem::path file);

  // The song in `folder` as its entry lists it (`listedOnly`, no tracks), if the entry's files
  // are unchanged; else null. The entry is kept for Save.
  Halvex::SongDataRef Listed(const std::filesystem::path& folder, const std::string& songType);
  // A song read whole: its entry now lists it as its files stand.
  void Remember(const Halvex::SongData& song);
  // Writes the index if any entry was added, changed or not asked for since it was read (those
  // are dropped); a failure warns and leaves the old file.
  void Save();
  // How many songs Listed gave, and how many it was asked for and could not give.
  int ListedCount() const { return listedCount_; }
  int MissedCount() const { return askedCount_ - listedCount_; }

 private:
  // A file's size and modification time; size -1: it could not be read.
  struct Stamp {
    std::int64_t size = -1;
    std::int64_t modified = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp song, audio;
    std::string title;
    bool isUnlocked = false;
    std::string fileName;
    std::filesystem::path audioPath;
    bool used = false;
  };
  static Stamp StampOf(const std::filesystem::path& file);
  void Read();

  std::filesystem::path file_;
  std::map<std::string, Entry> entries_;  // by folder
  bool changed_ = false;
  int listedCount_ = 0;
  int askedCount_ = 0;
};
