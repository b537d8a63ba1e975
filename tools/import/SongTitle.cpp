/*
 * Checks a title against the saved record's text format and against JSON, and derives a folder
 * name from it. Problem returns at its first failed test, and Warning covers the comma, which
 * Problem lets through; from both, an empty string means nothing to report. FolderName checks
 * nothing itself and never returns an empty name.
 */
#include "tools/import/SongTitle.h"

#include <nlohmann/json.hpp>

#include "engine/base/UnicodeText.h"

namespace tools {
namespace {

constexpr std::size_t kLongestFolderName = 60;

}  // namespace

std::string SongTitle::Problem(const std::string& title) {
  if (title.find_first_not_of(" \t") == std::string::npos) return "the title is empty";
  for (unsigned char c : title)
    if (c < 0x20 || c == 0x7f) return "the title contains a control character";
  if (title.find(';') != std::string::npos)
    return "the title contains \";\", which ends a saved song record: the song's record would never be found "
           "and the song would always read as locked with 0 stars";
  // The search is case-sensitive and matches inside words: "subtitle: x" is refused, "Title: x" is
  // not.
  for (const char* marker : {"title:", "stars:"}) {
    if (title.find(marker) != std::string::npos)
      return std::string("the title contains \"") + marker +
             "\", which marks a field of the saved song record: the record would read back wrong";
  }
  try {
    (void)nlohmann::json(title).dump();
  } catch (const nlohmann::json::exception&) {
    return "the title is not valid UTF-8 text";
  }
  return {};
}

std::string SongTitle::Warning(const std::string& title) {
  const auto comma = title.find(',');
  if (comma == std::string::npos) return {};
  return "the title contains \",\": its saved song record reads back cut at the comma, as \"" + title.substr(0, comma) +
         "\" (the stars still read correctly)";
}

std::string SongTitle::FolderName(const std::string& title) {
  std::string name = engine::UnicodeText::AsciiName(title);
  if (name.size() > kLongestFolderName) {
    // Cutting can leave a '-' last, when character 60 joined two words, so trailing ones go too.
    name.resize(kLongestFolderName);
    while (!name.empty() && name.back() == '-') name.pop_back();
  }
  return name.empty() ? "song" : name;
}

}  // namespace tools
