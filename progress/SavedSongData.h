// A song's saved record as read back: its title (absent when the song has no record, that is,
// it is locked) and the stars of its latest save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SavedSongData {
 public:
  static inline const std::string constTitle = "title:";
  static inline const std::string constStars = "stars:";

  std::optional<std::string> title;
  std::int32_t stars = 0;
};
