// Imports a player's own music: checks the title, decodes the audio, refuses audio that cannot
// make a song, analyses it, and writes the song's folder (song.json beside a copy of the
// audio) into a songs folder. Nothing is written unless the whole import succeeds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/import/OnsetDetector.h"
#include "tools/import/SongAnalyzer.h"
#include "tools/import/SongTracks.h"

namespace tools {

struct ImportRequest {
  std::filesystem::path audio;
  std::string title;
  bool unlocked = true;               // the player's own song is playable at once
  std::filesystem::path songsFolder;  // receives the song's folder; empty: the user's songs folder
  std::filesystem::path dataDir;      // the game's data directory; empty: the default one
  // The game's assets: a title one of its bundled songs has is refused. Empty: none checked.
  std::filesystem::path assetsDir;
  bool force = false;                 // replace a song already in the songs folder under this title
  std::filesystem::path plot;         // a PNG of the waveform with onsets and beats; empty: none
  OnsetSettings onsets;
};

// Decoded and analysed audio.
struct AnalysedSong {
  int sampleRate = 0;
  double seconds = 0.0;       // length of the audio
  double workSeconds = 0.0;   // wall time of decoding and analysis
  double analysisSeconds = 0.0;  // of that, the analysis after decoding
  std::vector<float> mono;
  SongTracks tracks;
};

// What kind of refusal an import met, for whoever words it for a player; `other` is said in
// the refusal's line alone.
enum class ImportProblem {
  none,
  other,
  cutOff,           // the file ends before its header says it does
  outOfMemory,
  badTitle,         // the title cannot be a song's
  titleTaken,       // another song the game lists (a bundled one, say) has the title
  songExists,       // a song of the songs folder has the title (force replaces it)
  unreadable,       // not audio the game can decode and play
  tooShort,         // shorter than kShortestSong
  nothingToPlayTo,  // silent, or no beat or notes that keep starting, or no pitch
  cannotWrite,      // the song's folder could not be written
};

struct ImportRefusal {
  ImportProblem kind = ImportProblem::none;
  double heldSeconds = 0.0;      // cutOff: the audio the file holds
  double promisedSeconds = 0.0;  // cutOff: the audio its header promises (0: it gives no length)
};

struct ImportOutcome {
  bool ok = false;
  std::string error;  // one line, when not ok
  ImportRefusal refusal;  // when not ok and the kind is known
  std::vector<std::string> warnings;
  std::filesystem::path folder;  // the song's folder, when ok
  AnalysedSong song;
};

class SongImporter {
 public:
  static constexpr double kShortestSong = 5.0;   // seconds
  static constexpr float kSilentPeak = 0.001f;   // -60 dBFS: quieter audio counts as silent
  // A rally needs onsets to land on: the stretches between onsets at most kLongestFlight apart
  // must cover at least kRallyShare of the song.
  static constexpr double kLongestFlight = 4.0;  // seconds
  static constexpr double kRallyShare = 0.5;
  // The share of the progress the decoding stage fills ("decoding", 0 up to it); the analysis
  // stages fill the rest up to 1. Decoding a song takes about three times as long as analysing it.
  static constexpr double kDecodingShare = 0.7;

  // Decodes the whole file and analyses it, or nullopt with `error` saying why the audio cannot
  // make a song (unreadable, cut off, empty, silent, too short, no onset found, too few onsets
  // to carry a rally) and `problem`, when given, its kind where it is known. `progress` hears
  // the stages in turn, each report from one thread at a time: while the file decodes, from the
  // thread decoding it.
  static std::optional<AnalysedSong> Analyse(const std::filesystem::path& audio, const OnsetSettings& onsets,
                                             const SongAnalyzer::Progress& progress, std::string* error,
                                             ImportRefusal* problem = nullptr);

  // Seconds of a song of `length` seconds that flights between these onsets can fill.
  static double RallySeconds(const std::vector<OnsetPoint>& onsets, double length);

  static ImportOutcome Import(const ImportRequest& request, const SongAnalyzer::Progress& progress = {});

  // <dataDir>/songs; with no dataDir, $XDG_DATA_HOME/rallybeat/songs, else
  // ~/.local/share/rallybeat/songs; kept apart from `assetsDir` as the game keeps it. The game
  // lists the songs there when it runs with the same data directory.
  static std::filesystem::path UserSongsFolder(const std::filesystem::path& dataDir = {},
                                               const std::filesystem::path& assetsDir = {});

 private:
  // Import, with memory and threads taken for granted.
  static ImportOutcome Attempt(const ImportRequest& request, const SongAnalyzer::Progress& progress);
};

}  // namespace tools
