// Reads a song folder: its song.json (title, flags, the audio file's name and the five analysis
// tracks) and the header of the audio file beside it, and writes a song back in the same shape.
// A song comes from tools and from people, so everything is checked, and the first problem is
// reported with the file, the field and the record index. Load and ToJson hold no state, so
// any thread may load songs.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "music/SongData.h"

class SongLoader {
 public:
  SongLoader() = delete;

  static inline const std::string songFile = "song.json";
  // How far past the end of the audio a record may lie and still count as inside it, in seconds.
  static constexpr double kEndTolerance = 0.01;

  // Either the song or the reason it cannot be used.
  struct Result {
    Halvex::SongDataRef song;
    std::string error;  // empty when `song` is set
    explicit operator bool() const { return song != nullptr; }
  };

  // Loads <folder>/song.json and checks its audio file's header (decoding waits for Audio);
  // `songType` is "song_list" for the songs that ship
  // with the game and "user_song" for imported ones.
  static Result Load(const std::filesystem::path& folder, const std::string& songType);

  // Whether the song can be played with its audio, `audioSeconds` long, and the serve delay of
  // the tuning values: no record of any track may lie past the end of the audio, and at least
  // two onsets must come after the serve delay (the first launches the serve, the next one ends
  // it). Empty when it can; else one line naming the song, the track and the time.
  static std::string CheckPlayable(const Halvex::SongData& song, double audioSeconds, float serveDelay);

  // The song in song.json's shape; Load of a folder holding it gives back the same song. The
  // audio is named relative to the song's folder.
  static nlohmann::ordered_json ToJson(const Halvex::SongData& song);

  // The song's audio to play: its clip when it was made in memory, else its file decoded (once,
  // and kept only for the song played last; see AudioClipCache). A file that fails to decode
  // past its header gives an empty clip and an "AUDIO:" warning. Main thread only.
  static std::shared_ptr<const engine::AudioClip> Audio(const Halvex::SongData& song);
};
