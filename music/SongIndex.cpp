/*
 * Answers song-list requests from stored entries and checks each one against the files on disk
 * before using it. The constructor fills the map through Read; Listed then returns a light song or
 * null, and after a null the caller can load the song whole and pass it to Remember. Both mark the
 * entry as used, and Save writes just the used ones, so it belongs after the whole song list has
 * been asked for.
 */
#include "music/SongIndex.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/OutputFile.h"
#include "music/SongLoader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// An index with a different number is ignored as a whole, so raise this when the meaning or layout
// of an entry changes.
constexpr int kVersion = 1;

// Nothing is written to the outputs unless both elements are integers.
bool ReadStamp(const json& value, std::int64_t& size, std::int64_t& modified) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
    return false;
  size = value[0].get<std::int64_t>();
  modified = value[1].get<std::int64_t>();
  return true;
}

bool ReadString(const json& entry, const char* name, std::string& out) {
  const auto found = entry.find(name);
  if (found == entry.end() || !found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

}  // namespace

SongIndex::SongIndex(fs::path file) : file_(std::move(file)) { Read(); }

// Reports failure through the default stamp (size -1) and not by throwing. The time is a raw tick
// count of the file system's clock, good for testing equality but not as a date.
SongIndex::Stamp SongIndex::StampOf(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) return {};
  const auto modified = fs::last_write_time(file, ec);
  if (ec) return {};
  return {static_cast<std::int64_t>(size), static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

void SongIndex::Read() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, broken text parses to a discarded value, which is not an object
  // and so fails the next test.
  const json index = json::parse(text.str(), nullptr, false);
  if (!index.is_object() || index.value("version", 0) != kVersion || !index.contains("songs") ||
      !index["songs"].is_array())
    return;
  for (const json& item : index["songs"]) {
    if (!item.is_object()) continue;
    Entry entry;
    std::string folder, audioPath;
    const auto unlocked = item.find("isUnlocked");
    if (!ReadString(item, "folder", folder) || !ReadString(item, "title", entry.title) ||
        !ReadString(item, "fileName", entry.fileName) || !ReadString(item, "audioPath", audioPath) ||
        unlocked == item.end() || !unlocked->is_boolean() || !item.contains("song") || !item.contains("audio") ||
        !ReadStamp(item["song"], entry.song.size, entry.song.modified) ||
        !ReadStamp(item["audio"], entry.audio.size, entry.audio.modified))
      continue;  // a damaged entry: its song is read whole
    entry.isUnlocked = unlocked->get<bool>();
    entry.audioPath = audioPath;
    // If two items name the same folder, the later one wins.
    entries_[folder] = std::move(entry);
  }
}

// Costs two file checks and no parsing. The folder's text is the key, so it must be spelled the
// way it was when remembered.
Halvex::SongDataRef SongIndex::Listed(const fs::path& folder, const std::string& songType) {
  ++askedCount_;
  const auto found = entries_.find(folder.string());
  if (found == entries_.end()) return nullptr;
  Entry& entry = found->second;
  const Stamp song = StampOf(folder / SongLoader::songFile);
  // The size test stands apart because a stored entry could itself hold -1 and then equal the
  // stamp of an unreadable file.
  if (song.size < 0 || !(song == entry.song) || !(StampOf(entry.audioPath) == entry.audio)) return nullptr;
  entry.used = true;
  ++listedCount_;
  auto listed = std::make_shared<Halvex::SongData>();
  listed->title = entry.title;
  listed->isUnlocked = entry.isUnlocked;
  listed->fileName = entry.fileName;
  listed->audioPath = entry.audioPath;
  listed->folder = folder;
  listed->songType = songType;
  listed->listedOnly = true;
  return listed;
}

// Replaces an older entry for the same folder. If either file cannot be read, the existing entry
// stays as it was.
void SongIndex::Remember(const Halvex::SongData& song) {
  Entry entry;
  entry.song = StampOf(song.folder / SongLoader::songFile);
  entry.audio = StampOf(song.audioPath);
  if (entry.song.size < 0 || entry.audio.size < 0) return;  // not files the index can watch
  entry.title = song.title;
  entry.isUnlocked = song.isUnlocked;
  entry.fileName = song.fileName;
  entry.audioPath = song.audioPath;
  entry.used = true;
  entries_[song.folder.string()] = std::move(entry);
  changed_ = true;
}

void SongIndex::Save() {
  // An entry nobody asked for, such as that of a deleted folder, is reason enough to rewrite the
  // file without it.
  for (const auto& [folder, entry] : entries_) changed_ |= !entry.used;
  if (!changed_ || file_.empty()) return;
  json songs = json::array();
  for (const auto& [folder, entry] : entries_) {
    if (!entry.used) continue;
    songs.push_back({{"folder", folder},
                     {"song", {entry.song.size, entry.song.modified}},
                     {"audio", {entry.audio.size, entry.audio.modified}},
                     {"title", entry.title},
                     {"isUnlocked", entry.isUnlocked},
                     {"fileName", entry.fileName},
                     {"audioPath", entry.audioPath.string()}});
  }
  // Written whole under a name of its own and moved over it, so a reader never sees half a file,
  // and two copies of the game saving at once never write into one temporary file.
  std::error_code ec;
  // An error here is not reported on its own; the result of WriteAll decides whether the save
  // worked.
  fs::create_directories(file_.parent_path(), ec);
  std::string error;
  if (!engine::OutputFile::WriteAll(file_, json{{"version", kVersion}, {"songs", songs}}.dump(1) + "\n", &error)) {
    engine::Log::Warning("SONGS: the song index was not saved (" + error +
                         "); the song list opens a little slower next time");
    return;
  }
  // Cleared only after a successful write, so a later Save tries again after a failure.
  changed_ = false;
}
