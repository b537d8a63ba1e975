// A song as the game plays it: its title, its audio and five analysis tracks prepared offline,
// every time in seconds from the start of the audio. Songs are read-only assets shared by
// reference for the whole run (the song list, the current song, the event payloads).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Halvex {

struct OnsetRecord {
  float timestamp = 0.0f;
  float strength = 0.0f;
};

struct BeatRecord {
  float timestamp = 0.0f;
  float bpm = 0.0f;
};

// Pitch classes, starting from A.
enum class Note : std::int32_t { A = 0, ASharp, B, C, CSharp, D, DSharp, E, F, FSharp, G, GSharp };

struct ChromaRecord {
  float timestamp = 0.0f;
  float length = 0.0f;
  Note note = Note::A;
};

// Segments and volumes.
struct ValueRecord {
  float timestamp = 0.0f;
  float length = 0.0f;
  float value = 0.0f;
};

struct SongData {
  std::string title;
  bool isUnlocked = false;
  std::shared_ptr<const engine::AudioClip> audioClip;
  std::string fileName;
  std::vector<BeatRecord> beats;
  std::vector<ChromaRecord> chromas;
  std::vector<OnsetRecord> onsets;
  std::vector<ValueRecord> segments;
  std::vector<ValueRecord> volumes;

  // Where the song came from: its folder, its audio file, and whether it ships with the game
  // ("song_list") or the player imported it ("user_song").
  std::filesystem::path folder;
  std::filesystem::path audioPath;
  std::string songType = "song_list";
  // Only what the song list needs was read (from the song index): no tracks yet. The song is
  // read whole when it is chosen (GameConfig::Complete).
  bool listedOnly = false;
};

using SongDataRef = std::shared_ptr<const SongData>;

}  // namespace Halvex
