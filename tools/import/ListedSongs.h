// The songs the game lists, with their titles: the bundled ones (the folders the assets'
// config.json names under songs/) and the player's own (every <songs folder>/*/song.json). The
// game tells titles apart ignoring case (Unicode's case folding), and so does the importer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct ListedSong {
  std::string title;
  std::filesystem::path folder;
};

class ListedSongs {
 public:
  // The bundled songs of `assetsDir` (none when it is empty or has no readable config.json).
  static std::vector<ListedSong> Bundled(const std::filesystem::path& assetsDir);
  // Every song in `songsFolder`/*/song.json, in folder-name order.
  static std::vector<ListedSong> In(const std::filesystem::path& songsFolder);
  static bool SameTitle(const std::string& a, const std::string& b);
  // Titles a player would take for one another: the same after Unicode's compatibility
  // normalisation, case folding and white space made single (see engine::UnicodeText).
  static bool LookAlike(const std::string& a, const std::string& b);
};

}  // namespace tools
