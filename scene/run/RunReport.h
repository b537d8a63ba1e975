// What a run of the game reports: the screens it went through, the song list it showed, the song, the seed, how the run
// ended, the song progress and its stars, the song's stored record afterwards and whether saves reach the file, every
// ball flight with its aimed and actual arrival on the audio clock, every failure, and how long the run took. Written
// as one JSON object.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "rally/DestinationTargets.h"

struct RunReport {
  struct Flight {
    DestinationTargets target = DestinationTargets::FromPlayerMiddle;
    // Audio position when the flight started, and its duration; start + duration is where the
    // rhythm walk aimed it.
    double startAudioTime = 0.0;
    double duration = 0.0;
    // True for the fixed-length closing flights played once no onset is left to aim at.
    bool closing = false;
    // Audio position at arrival; none for a flight that was cut short.
    std::optional<double> arrivalAudioTime;

    // The song position the flight was aimed to land at, as its start carried it.
    double aimed = 0.0;
    double aimedAudioTime() const { return aimed; }
  };
  struct Failure {
    double audioTime = 0.0;
    // The second failure of the song, which ends it.
    bool second = false;
  };
  // A pause of the match, in song time: where the song stopped, and where it ran on (none when
  // the run ended paused, or left the match from the pause card).
  struct Pause {
    double at = 0.0;
    std::optional<double> resumedAt;
  };
  // A song of the song list as the run first showed it.
  struct CatalogEntry {
    std::string title;
    bool unlocked = false;
    int stars = 0;
  };
  enum class EndReason { none, completed, failed };
  // What became of this run's saves: every one reached the store's file (persistent); the store
  // opened but a save failed (saveFailed: a full disk, a lock held elsewhere); the file could be
  // read but not written (readOnly); or the file could not be used and saves last only for this
  // run (memoryOnly).
  enum class StoreStatus { persistent, saveFailed, readOnly, memoryOnly };

  std::string song;
  std::uint64_t seed = 0;
  EndReason endReason = EndReason::none;
  float progress = 0.0f;
  int stars = 0;
  // The song's record as the store file holds it after the run (what the next launch finds).
  std::optional<std::string> storedRecord;
  StoreStatus storeStatus = StoreStatus::persistent;
  // Why saves did not reach the file (the store could not use it, or a write failed); none when
  // every save did.
  std::optional<std::string> storeProblem;
  std::vector<Flight> flights;
  std::vector<Failure> failures;
  std::vector<Pause> pauses;
  // The screens in the order they came into view ("splash", "loading", "songList", "continue",
  // "result", "ad"), and the song list when it first showed (empty when it never did).
  std::vector<std::string> screens;
  std::vector<CatalogEntry> catalog;
  // With --audio-out: where the song's time 0 lies in the mix file, in seconds of the file, as
  // the song last played (after its last move); none when the song never played into it.
  std::optional<double> audioOutSongStart;
  double simulatedSeconds = 0.0;
  long frames = 0;
  double wallSeconds = 0.0;
  // The wall time of the frames from the one that took the song list's PLAY (or unlock) press to
  // the first in which the song was heard; none when the song was not chosen on the list.
  std::optional<double> playToFirstNoteWallSeconds;

  // The destination's name as the rally calls it ("FromPlayerMiddle").
  static const char* TargetName(DestinationTargets target);
  nlohmann::ordered_json ToJson() const;
  bool Write(const std::filesystem::path& file, std::string* error) const;
};
