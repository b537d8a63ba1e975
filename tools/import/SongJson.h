// song.json as the game reads it: the song's title, unlock flag, file names and five tracks.
// Member names and shape are a stored format shared with the game's song loader; keep them.
// Members keep this order (title first, the long tracks last) for people who read the file.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "tools/import/SongTracks.h"

namespace tools {

struct SongInfo {
  std::string title;
  bool isUnlocked = false;
  std::string fileName;   // the song's folder name
  std::string audioClip;  // the audio file's name inside the song's folder
};

class SongJson {
 public:
  static nlohmann::ordered_json Make(const SongInfo& info, const SongTracks& tracks);
  // The file's text: indented, one track record per line.
  static std::string Text(const SongInfo& info, const SongTracks& tracks);
};

}  // namespace tools
