// What the game tells a player about a dropped file that did not become a song: one plain
// sentence, never a library's text, a path or a command-line flag. The log and the importer's
// command line keep the precise reason. Main thread only.
#pragma once

#include <filesystem>
#include <string>

#include "tools/import/SongImporter.h"

namespace app {

class DropWording {
 public:
  DropWording() = delete;

  // "broken.mp3 is not an audio file we can read"
  static std::string NotReadable(const std::filesystem::path& file);
  // "Low Tide is already in your songs"
  static std::string AlreadyThere(const std::string& title);
  // The sentence for an import of `file` as `title` that was refused so.
  static std::string Refused(const tools::ImportRefusal& refusal, const std::filesystem::path& file,
                             const std::string& title);
};

}  // namespace app
