/*
 * Keeps song results, unlocked songs and a tutorial flag in one preference store, which SetStore
 * must supply before any call that reads or saves. Each save appends a record to the text under
 * the song's title. The read paths split that text into records at ';' and into fields at ','; one
 * lets the last record win, the other the highest star count.
 */
#include "progress/CustomUserData.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

// Borrowed, not owned: whoever sets it must keep it alive while these functions are in use.
engine::PreferenceStore* store = nullptr;

// Calls `each` for every non-empty piece of `text` between separators.
template <typename Fn>
void ForEachPiece(std::string_view text, char separator, Fn each) {
  std::size_t start = 0;
  // A start equal to the size gets one last pass that calls nothing. Split at ';', the text
  // "3;;4;" gives 3 and 4.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) each(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string WithoutEvery(std::string_view text, const std::string& marker) {
  std::string out(text);
  // The search goes on from the cut, not from the beginning, so a marker formed across the cut can
  // remain: taking "ab" out of "aabb" leaves "ab". The marker must not be empty, or the loop would
  // never end.
  for (std::size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at))
    out.erase(at, marker.size());
  return out;
}

// A star part that is not a whole number (a store edited by other means) counts as 0 stars.
std::int32_t ParseStars(const std::string& digits, std::string_view part) {
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check refuses trailing text, so "3x" is read as 0; an empty or overflowing number is
  // caught through ec.
  if (ec != std::errc() || end != digits.data() + digits.size()) {
    engine::Log::Warning("PREFS: star count '" + std::string(part) + "' is not a number, read as 0");
    return 0;
  }
  return value;
}

// Reads one record of the song into `data` (later fields overwrite earlier ones); a piece of
// another song is skipped.
void ReadPiece(std::string_view piece, const std::string& songTitle, SavedSongData& data) {
  if (piece.find(songTitle) == std::string_view::npos) return;
  ForEachPiece(piece, ',', [&](std::string_view part) {
    if (part.find(SavedSongData::constTitle) != std::string_view::npos)
      data.title = WithoutEvery(part, SavedSongData::constTitle);
    if (part.find(SavedSongData::constStars) != std::string_view::npos)
      data.stars = ParseStars(WithoutEvery(part, SavedSongData::constStars), part);
  });
}

}  // namespace

void CustomUserData::SetStore(engine::PreferenceStore* s) { store = s; }

engine::PreferenceStore& CustomUserData::Store() {
  RB_ASSERT(store != nullptr, "CustomUserData used before a preference store was set");
  return *store;
}

// Earlier results are kept: saving 3 stars and then 1 leaves two records under the title, in that
// order.
void CustomUserData::SaveSongInfo(const std::string& title, int stars) {
  const std::string record =
      SavedSongData::constTitle + title + "," + SavedSongData::constStars + std::to_string(stars) + ";";
  // One transaction: a second copy of the game saving the same song at the same moment appends
  // its record after ours instead of overwriting it.
  Store().UpdateString(title, [record](const std::optional<std::string>& current) -> std::optional<std::string> {
    return current.value_or("") + record;
  });
}

SavedSongData CustomUserData::GetSavedSongPrefs(const std::string& songTitle) {
  return ParseSongRecord(Store().GetString(songTitle), songTitle);
}

SavedSongData CustomUserData::ParseSongRecord(const std::string& record, const std::string& songTitle) {
  SavedSongData data;
  ForEachPiece(record, ';', [&](std::string_view piece) { ReadPiece(piece, songTitle, data); });
  return data;
}

SavedSongData CustomUserData::GetBestSongPrefs(const std::string& songTitle) {
  return ParseBestSongRecord(Store().GetString(songTitle), songTitle);
}

SavedSongData CustomUserData::ParseBestSongRecord(const std::string& record, const std::string& songTitle) {
  SavedSongData best;
  ForEachPiece(record, ';', [&](std::string_view piece) {
    SavedSongData one;
    ReadPiece(piece, songTitle, one);
    if (!one.title) return;
    best.title = one.title;
    // Records of 3 and then 1 star give 3 here, while ParseSongRecord ends on 1.
    best.stars = std::max(best.stars, one.stars);
  });
  return best;
}

int CustomUserData::TutorialCompleted() { return Store().GetInt(playTimes); }

// Stores 1 however often it is called, so the value is a flag and not a count.
void CustomUserData::AddPlayTimes() { Store().SetInt(playTimes, 1); }

std::string CustomUserData::GetAllSavedSongs() { return Store().GetString(unlockedSongs); }

void CustomUserData::UnlockSongIfAble(const std::string& songId) {
  Store().UpdateString(unlockedSongs,
                       [songId](const std::optional<std::string>& current) -> std::optional<std::string> {
                         const std::string all = current.value_or("");
                         // An id already found in the list yields no new value, so it is not
                         // appended a second time.
                         if (all.find(songId) != std::string::npos) return std::nullopt;
                         return all + songId;
                       });
}

bool CustomUserData::CheckIfTheSongIsUnlocked(const std::string& songId) {
  return GetAllSavedSongs().find(songId) != std::string::npos;
}

void CustomUserData::CheckLastTimeOnline() { (void)Store().GetInt(lastTimeOnline); }
