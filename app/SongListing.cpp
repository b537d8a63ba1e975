/*
 * Loads a session and writes its songs as a table in two passes: the first finds the widest title,
 * the second prints a row per song from the configuration and its stored record.
 */
#include "app/SongListing.h"

#include <algorithm>
#include <iomanip>
#include <iostream>

#include "cli/CommandLine.h"
#include "engine/base/UnicodeText.h"
#include "progress/CustomUserData.h"
#include "services/AnalyticsIds.h"

namespace app {

void SongListing::Print(const GameSession& session, std::ostream& out) {
  const auto& songs = session.gameConfig().songsList;
  // Columns by what a terminal shows: wide letters take two, accents on a letter none.
  const auto padded = [](const std::string& text, int width) {
    // std::setw would count bytes, not columns; the max keeps a negative difference from turning
    // into a huge size.
    return text +
           std::string(static_cast<std::size_t>(std::max(0, width - engine::UnicodeText::DisplayWidth(text))), ' ');
  };
  // Starts at the length of "title"; the 2 is for the quotes, so a 10-column title needs 12.
  int width = 5;
  for (const auto& song : songs)
    if (song) width = std::max(width, engine::UnicodeText::DisplayWidth(song->title) + 2);
  out << std::left << padded("title", width) << "  " << std::setw(8) << "unlocked"
      << "  stars  from\n";
  for (const auto& song : songs) {
    if (!song) continue;
    const SavedSongData saved =
        CustomUserData::ParseBestSongRecord(session.store().GetString(song->title), song->title);
    // A stored record with a title counts as unlocked even where the configuration keeps the song
    // locked.
    const bool unlocked = song->isUnlocked || saved.title.has_value();
    const bool user = song->songType == SongTypeId::UserSong;
    out << padded("\"" + song->title + "\"", width) << "  " << std::setw(8) << (unlocked ? "yes" : "no") << "  "
        << std::setw(5) << saved.stars << "  " << (user ? "user" : "bundled") << "\n";
  }
  out << songs.size() << " song" << (songs.size() == 1 ? "" : "s") << "; yours are read from "
      << (session.dataDir() / "songs").string() << "\n";
}

int SongListing::Run(const SessionOptions& options) {
  GameSession session(options);
  std::string error;
  if (!session.Load(&error)) return CommandLine::Fail(error);
  Print(session, std::cout);
  return 0;
}

}  // namespace app
