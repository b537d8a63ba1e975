// Everything the game remembers between launches, on the preference store: one record string
// per song (its stars, and by its presence the song is unlocked), the tutorial flag and the
// unlocked-songs list. The record string is a stored format; records already on a device must
// read back unchanged:  title:<title>,stars:<n>;  appended once per save, oldest first.
// Main thread only.
#pragma once

#include <string>

#include "progress/SavedSongData.h"

namespace engine {
class PreferenceStore;
}

class CustomUserData {
 public:
  CustomUserData() = delete;

  static inline const std::string unlockedSongs = "UnlockedSongs";
  static inline const std::string playTimes = "TutComplete";
  static inline const std::string lastTimeOnline = "LastTimeOnline";

  // The store every call reads and writes; set once at start-up (tests set their own).
  static void SetStore(engine::PreferenceStore* store);
  static engine::PreferenceStore& Store();

  static void SaveSongInfo(const std::string& title, int stars);
  static SavedSongData GetSavedSongPrefs(const std::string& songTitle);
  // Parses a record string as GetSavedSongPrefs does with the one stored under `songTitle`.
  static SavedSongData ParseSongRecord(const std::string& record, const std::string& songTitle);
  // The song's best record: present as GetSavedSongPrefs reads it (the unlock test), with the
  // highest star count of all its saves. What a player sees as the song's stars, so a worse run
  // never takes a star away from the list.
  static SavedSongData GetBestSongPrefs(const std::string& songTitle);
  static SavedSongData ParseBestSongRecord(const std::string& record, const std::string& songTitle);
  static int TutorialCompleted();
  static void AddPlayTimes();
  static std::string GetAllSavedSongs();
  static void UnlockSongIfAble(const std::string& songId);
  static bool CheckIfTheSongIsUnlocked(const std::string& songId);
  static void CheckLastTimeOnline();
};
