#include "progress/PlayerSettings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// Every step of the volume is the same change in loudness, down to silence at 0 %.
TEST(PlayerSettings, EachVolumeStepIsTheSameNumberOfDecibelsAndZeroIsSilent) {
  EXPECT_EQ(PlayerSettings::VolumeGain(100), 1.0f);
  EXPECT_EQ(PlayerSettings::VolumeGain(0), 0.0f);
  for (int percent = PlayerSettings::kVolumeStep; percent < 100; percent += PlayerSettings::kVolumeStep) {
    const double step = 20.0 * std::log10(PlayerSettings::VolumeGain(percent + PlayerSettings::kVolumeStep) /
                                          PlayerSettings::VolumeGain(percent));
    EXPECT_NEAR(step, PlayerSettings::kDecibelsPerStep, 1e-4) << percent << " %";
  }
  // Values stored by hand between the steps lie between them; out of range is silence or full.
  EXPECT_GT(PlayerSettings::VolumeGain(55), PlayerSettings::VolumeGain(50));
  EXPECT_LT(PlayerSettings::VolumeGain(55), PlayerSettings::VolumeGain(60));
  EXPECT_EQ(PlayerSettings::VolumeGain(-10), 0.0f);
  EXPECT_EQ(PlayerSettings::VolumeGain(250), 1.0f);
  PlayerSettings muted;
  muted.effectsVolume = 50;
  muted.effectsMuted = true;
  EXPECT_EQ(muted.EffectsVolumeGain(), PlayerSettings::VolumeGain(50));
  EXPECT_EQ(muted.EffectsGain(), 0.0f);
}

// The player's settings as a store holds them after an older build or a hand edit: whatever a
// value's column holds, the setting read is one the game can use, and a value that was not is
// said in one "PREFS:" line naming its key and what it held.
struct StoredCase {
  const char* key;
  const char* stored;  // SQL for the number column
  int music, effects, offset;
  const char* line;    // the one PREFS line; empty: none
};

// A store at `file` whose `key` holds `stored` (SQL) in its number column, as a hand edit of
// the file leaves it.
void PreferenceStoreFilled(const fs::path& file, const char* key, const char* stored) {
  engine::PreferenceStore::Open(file)->SetInt(key, 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql = std::string("UPDATE preferences SET number = ") + stored + " WHERE key = '" + key + "'";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(PlayerSettings, AValueTheStoreHoldsBadlyIsSaidAndNeverSilencesTheMusic) {
  const fs::path file = fs::temp_directory_path() / ("rallybeat-settings-" + std::to_string(::getpid())) / "p.db";
  const StoredCase cases[] = {
      {PlayerSettings::kMusicVolumeKey, "70", 70, 100, 0, ""},
      // A NaN written through SQLite is stored as NULL; text and reals read as 0 or cut short.
      {PlayerSettings::kMusicVolumeKey, "NULL", 100, 100, 0,
       "PREFS: MusicVolume held NULL, not a whole number the game reads; using 100"},
      {PlayerSettings::kMusicVolumeKey, "'loud'", 100, 100, 0,
       "PREFS: MusicVolume held text 'loud', not a whole number the game reads; using 100"},
      {PlayerSettings::kMusicVolumeKey, "2.5", 100, 100, 0,
       "PREFS: MusicVolume held 2.5, not a whole number the game reads; using 100"},
      {PlayerSettings::kMusicVolumeKey, "250", 100, 100, 0, "PREFS: MusicVolume held 250, outside 0 to 100; using 100"},
      {PlayerSettings::kEffectsVolumeKey, "-3", 100, 0, 0, "PREFS: EffectsVolume held -3, outside 0 to 100; using 0"},
      {PlayerSettings::kEffectsVolumeKey, "0.5", 100, 100, 0,
       "PREFS: EffectsVolume held 0.5, not a whole number the game reads; using 100"},
      {PlayerSettings::kAudioOffsetKey, "9000", 100, 100, 500,
       "PREFS: AudioOffsetMs held 9000, outside -500 to 500; using 500"},
      {PlayerSettings::kAudioOffsetKey, "99999999999", 100, 100, 0,
       "PREFS: AudioOffsetMs held 99999999999, not a whole number the game reads; using 0"},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    PreferenceStoreFilled(file, c.key, c.stored);
    auto store = engine::PreferenceStore::Open(file);
    engine::LogCapture log;
    const PlayerSettings read = PlayerSettings::Read(*store);
    EXPECT_EQ(read.musicVolume, c.music);
    EXPECT_EQ(read.effectsVolume, c.effects);
    EXPECT_EQ(read.audioOffsetMs, c.offset);
    std::vector<std::string> prefs;
    for (const std::string& line : log.Lines())
      if (line.rfind("PREFS:", 0) == 0) prefs.push_back(line);
    if (*c.line) {
      ASSERT_EQ(prefs.size(), 1u);
      EXPECT_EQ(prefs[0], c.line);
    } else {
      EXPECT_TRUE(prefs.empty()) << prefs.front();
    }
  }
  fs::remove_all(file.parent_path());
}

}  // namespace
