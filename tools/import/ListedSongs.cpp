#include "tools/import/ListedSongs.h"

#include "engine/platform/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/UnicodeText.h"
#include "engine/platform/JsonFile.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

// Reads a song.json only as far as its top-level "title": the onset and other tracks after it
// are most of the file, and parsing them all made the title checks cost more than importing a
// short song. The title comes first in every song.json the importer writes.
class TitleReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<std::string> title;

  bool key(string_t& name) override {
    titleNext_ = depth_ == 1 && name == "title";
    return true;
  }
  bool string(string_t& value) override {
    if (!titleNext_) return true;
    title = value;
    return false;  // found: stop reading
  }
  bool start_object(std::size_t) override {
    titleNext_ = false;
    ++depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    titleNext_ = false;
    ++depth_;
    return depth_ > 1;  // the file must hold an object
  }
  bool end_object() override { return Leave(); }
  bool end_array() override { return Leave(); }
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // A title that is not a string is no title.
  bool Value() {
    titleNext_ = false;
    return depth_ > 0;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  int depth_ = 0;
  bool titleNext_ = false;
};

std::optional<std::string> TitleIn(const fs::path& folder) {
  const auto text = engine::RegularFile::Read(folder / "song.json", engine::RegularFile::kMostJsonBytes, nullptr);
  if (!text) return std::nullopt;
  TitleReader reader;
  nlohmann::json::sax_parse(*text, &reader);
  return reader.title;
}

}  // namespace

std::vector<ListedSong> ListedSongs::Bundled(const fs::path& assetsDir) {
  std::vector<ListedSong> songs;
  if (assetsDir.empty()) return songs;
  const auto config = engine::JsonFile::Read(assetsDir / "config.json");
  if (!config || !config->is_object() || !config->contains("songsList") || !(*config)["songsList"].is_array())
    return songs;
  for (const auto& name : (*config)["songsList"]) {
    if (!name.is_string()) continue;
    const fs::path folder = assetsDir / "songs" / name.get<std::string>();
    if (const auto title = TitleIn(folder)) songs.push_back({*title, folder});
  }
  return songs;
}

std::vector<ListedSong> ListedSongs::In(const fs::path& songsFolder) {
  std::vector<fs::path> folders;
  std::error_code ec;
  // Hidden folders are an import's staging, never a song.
  for (fs::directory_iterator it(songsFolder, ec), end; !ec && it != end; it.increment(ec))
    if (!it->path().filename().string().starts_with(".")) folders.push_back(it->path());
  std::sort(folders.begin(), folders.end());
  std::vector<ListedSong> songs;
  for (const auto& folder : folders)
    if (const auto title = TitleIn(folder)) songs.push_back({*title, folder});
  return songs;
}

bool ListedSongs::SameTitle(const std::string& a, const std::string& b) {
  return engine::UnicodeText::SameIgnoringCase(a, b);
}

bool ListedSongs::LookAlike(const std::string& a, const std::string& b) {
  return engine::UnicodeText::LookAlikeKey(a) == engine::UnicodeText::LookAlikeKey(b);
}

}  // namespace tools
