// The player's audio files waiting to become songs: each file handed to Add is imported in
// turn on one worker thread, with the importer rallybeat-import runs (the song's title is the
// file's name), so the game keeps drawing while a song is analysed. The main thread reads how
// the current import stands and takes the finished ones. Files the game cannot import (not
// WAV, OGG, FLAC or MP3 by name) are refused at once, without waiting their turn. Destroying the
// queue abandons the files still waiting and stops the current import at its next progress
// report; nothing of an abandoned import is written. A file that does not become a song
// finishes with the importer's precise reason (for the log) and the player's sentence.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "music/SongData.h"
#include "tools/import/SongImporter.h"

namespace app {

class DropImportQueue {
 public:
  struct Settings {
    std::filesystem::path dataDir;    // the game's data directory: the song goes to its songs/
    std::filesystem::path assetsDir;  // the bundled songs' titles cannot be taken
  };

  // How the import being worked on stands.
  struct Current {
    std::string title;
    std::string stage;  // the importer's stage: "decoding", "analysing", ...
    double done = 0.0;  // 0..1
  };

  // How a file is imported: under its own name's title, or another; replacing a song of the
  // player's own with that title, or not.
  struct Choice {
    std::string title;  // empty: TitleFor(file)
    bool replace = false;
  };

  struct Finished {
    std::filesystem::path file;
    std::string title;
    bool ok = false;
    std::filesystem::path folder;  // the new song's folder, when ok
    Halvex::SongDataRef song;      // the new song, loaded from it, when ok
    std::string error;             // the precise reason, one line, when not ok
    tools::ImportRefusal refusal;  // its kind, for the player's words, when not ok
    std::string sentence;          // what the player is told, when not ok
  };

  explicit DropImportQueue(Settings settings);
  ~DropImportQueue();
  DropImportQueue(const DropImportQueue&) = delete;
  DropImportQueue& operator=(const DropImportQueue&) = delete;

  // Queues `file` (main thread).
  void Add(const std::filesystem::path& file);
  void Add(const std::filesystem::path& file, Choice choice);

  std::optional<Current> current() const;
  // Files queued behind the current import.
  int waiting() const;
  // The imports finished (or refused) since the last call, in the order they finished.
  std::vector<Finished> TakeFinished();
  // Nothing imports and nothing waits.
  bool idle() const;

  // The song title a dropped file gets: its name without the extension, '_' read as a space.
  static std::string TitleFor(const std::filesystem::path& file);
  // Why the game does not try to import `file`, in the player's words, or empty when it does.
  static std::string Refusal(const std::filesystem::path& file);

 private:
  void Work();
  struct Waiting {
    std::filesystem::path file;
    Choice choice;
  };
  Finished Import(const Waiting& waiting);

  const Settings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Waiting> queue_;
  std::optional<Current> current_;
  std::vector<Finished> finished_;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once everything above stands
};

}  // namespace app
