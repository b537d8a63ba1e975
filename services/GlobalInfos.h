// The process-wide store of the current play-through: analytics parameters plus the three
// values the game reads back (the current song, its length, whether it was finished). It
// outlives every scene reload. Main thread only.
#pragma once

#include <string>

#include "music/SongData.h"
#include "services/GlobalEnumInfos.h"

// The members are static inline, so including the header gives all translation units the same
// single copy. The fields are public, and the accessors and Update functions go straight to them
// without checks, locking or notification; a value stays until something writes it again or
// ResetForNewLaunch runs.
class GlobalInfos {
 public:
  // No object can be made; everything is reached through the class name.
  GlobalInfos() = delete;

  // An unset text holds this placeholder, so testing it with empty() does not tell whether a value
  // was set.
  static inline std::string songId = "Not Defined Yet";
  static inline std::string songName = "Not Defined Yet";
  static inline int level = 0;
  static inline GlobalEnumInfos::ItemSource itemSource = GlobalEnumInfos::ItemSource::SongList;
  static inline float progress = 0.0f;
  static inline int score = 0;
  static inline int playTime = 0;
  static inline int note_midi = 0;
  static inline int playtime_midi = 0;
  static inline int currency_earned = 0;
  static inline int currency_type = 0;
  static inline std::string challenge = "Not Defined Yet";
  static inline std::string obstacle = "Not Defined Yet";
  static inline GlobalEnumInfos::AdEventType adType = GlobalEnumInfos::AdEventType::UnlockSong;
  static inline bool ableToContinue = true;
  static inline GlobalEnumInfos::ScreenType screenType = GlobalEnumInfos::ScreenType::home;
  // Has no accessor or Update function, so callers read and assign the field itself.
  static inline Halvex::SongDataRef currentSongData;
  static inline std::string artFileName = "Not Defined Yet";
  static inline float musicLength = 0.0f;
  // Starts true, so before the first play-through the store does not report an unfinished game.
  static inline bool wasGameFinished = true;

  // Properties: each reads and writes its field.
  static std::string& SongId() { return songId; }
  static std::string& SongName() { return songName; }
  // The reference is to the field itself: with level at 3, ++Level() leaves 4 stored, and a
  // reference kept by a caller sees later updates and resets.
  static int& Level() { return level; }
  static GlobalEnumInfos::ItemSource& ItemSource() { return itemSource; }
  static float& Progress() { return progress; }
  static int& Score() { return score; }
  static int& PlayTime() { return playTime; }
  static int& Note_Midi() { return note_midi; }
  static int& Playtime_Midi() { return playtime_midi; }
  static int& Currency_Earned() { return currency_earned; }
  static int& Currency_Type() { return currency_type; }
  static std::string& Challenge() { return challenge; }
  static std::string& Obstacle() { return obstacle; }
  static GlobalEnumInfos::AdEventType& AdType() { return adType; }
  static bool& AbleToContinue() { return ableToContinue; }
  static GlobalEnumInfos::ScreenType& ScreenType() { return screenType; }

  static void UpdateSongId(const std::string& id) { songId = id; }
  static void UpdateSongName(const std::string& id) { songName = id; }
  static void UpdateLevel(int id) { level = id; }
  static void UpdateItemSource(GlobalEnumInfos::ItemSource id) { itemSource = id; }
  static void UpdateProgress(float id) { progress = id; }
  // Replaces the value and does not add to it: UpdateScore(10) followed by UpdateScore(5) leaves
  // 5.
  static void UpdateScore(int id) { score = id; }
  static void UpdatePlayTime(int id) { playTime = id; }
  static void UpdateNoteMidi(int id) { note_midi = id; }
  static void UpdatePlayTimeMidi(int id) { playtime_midi = id; }
  static void UpdateCurrencyEarned(int id) { currency_earned = id; }
  static void UpdateCurrencyType(int id) { currency_type = id; }
  // Writes the field that Challenge() returns; there is no separate type value.
  static void UpdateChallengeType(const std::string& id) { challenge = id; }
  static void UpdateObstacle(const std::string& id) { obstacle = id; }
  static void UpdateAdType(GlobalEnumInfos::AdEventType id) { adType = id; }
  static void UpdateAbleToContinue(bool id) { ableToContinue = id; }
  static void UpdateScreenType(GlobalEnumInfos::ScreenType id) { screenType = id; }
  // musicLength and wasGameFinished have an Update function but no accessor, so readers use the
  // fields directly.
  static void UpdateCurrentMusicLength(float id) { musicLength = id; }
  static void UpdateWasGameFinished(bool id) { wasGameFinished = id; }

  // Back to the values of a fresh launch (tests play many launches in one process).
  static void ResetForNewLaunch();
};
