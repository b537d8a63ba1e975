// Which titles a song can have, and the folder name made from one. A title is the key of the
// song's saved record, whose text format ("title:<title>,stars:<n>;") sets the limits.
#pragma once

#include <string>

namespace tools {

class SongTitle {
 public:
  // Why the title cannot be used, or empty when it can.
  static std::string Problem(const std::string& title);
  // A warning for a title that is stored but reads back changed, or empty.
  static std::string Warning(const std::string& title);
  // A safe folder name: the title's letters in Latin (transliterated: "Café" -> "cafe", "東京"
  // -> "dong-jing"), lowercase letters and digits joined by '-'; "song" when nothing is left.
  static std::string FolderName(const std::string& title);
};

}  // namespace tools
