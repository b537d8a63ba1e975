/*
 * Checks which folder is chosen for the player's data and that resolving it creates it. One test
 * changes the environment for each case and follows the order of override, XDG_DATA_HOME and HOME;
 * the other passes an assets folder and expects a subfolder wherever the two would overlap. Both
 * work under a temporary root named after the process id, so that runs at the same time do not
 * meet.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable, while "" sets it to empty. The name is kept as a pointer and
  // must outlive this object; the old value is copied, because setenv may invalidate what getenv
  // returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // No old value means the variable was not set before, which differs from set to empty, so it
    // is removed again.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, at the end of its own life.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectory, PrefersOverrideThenXdgThenHomeAndCreatesTheFolder) {
  const fs::path root = fs::temp_directory_path() / ("rallybeat-data-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string home = (root / "home").string();
  const std::string xdg = (root / "xdg").string();
  struct Case {
    const char* what;
    std::string overrideDir;
    const char* xdgValue;
    fs::path expected;
  };
  // The table keeps pointers into xdg, so that string must outlive it. Empty and relative values
  // of XDG_DATA_HOME count as unset and fall through to HOME.
  const Case cases[] = {
      {"override wins", (root / "chosen").string(), xdg.c_str(), root / "chosen"},
      {"xdg", "", xdg.c_str(), root / "xdg" / "rallybeat"},
      {"xdg unset", "", nullptr, root / "home" / ".local" / "share" / "rallybeat"},
      {"xdg empty", "", "", root / "home" / ".local" / "share" / "rallybeat"},
      {"xdg relative", "", "relative/dir", root / "home" / ".local" / "share" / "rallybeat"},
  };
  // HOME points below the temporary root for the whole loop, so the fallback cases create nothing
  // in the real home folder.
  const ScopedEnv homeEnv("HOME", home.c_str());
  for (const auto& c : cases) {
    const ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
    const fs::path got = engine::DataDirectory::Resolve(c.overrideDir);
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_TRUE(fs::is_directory(got)) << c.what;
  }
  fs::remove_all(root);
}

// The player's data never lands among the game's own files: a data folder that is the assets
// folder, holds it or lies inside it gets a subfolder of its own, and a folder resolved once
// stays where it is.
TEST(DataDirectory, KeepsThePlayersDataApartFromTheAssets) {
  const fs::path root = fs::temp_directory_path() / ("rallybeat-apart-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path assets = root / "share" / "games" / "rallybeat";
  fs::create_directories(assets);
  // Overlap goes by whole path components, not by leading characters: "rallybeat2" begins with
  // "rallybeat" but is a different folder. A path that already ends in the assets' "player-data"
  // must not gain a second one.
  const struct {
    const char* what;
    fs::path chosen;
    fs::path expected;
  } cases[] = {
      {"the same folder", assets, assets / "player-data"},
      {"the same, with a trailing slash and a dot", root / "share/games/./rallybeat/", assets / "player-data"},
      {"inside the assets", assets / "songs", assets / "songs" / "player-data"},
      {"holding the assets", root / "share", root / "share" / "player-data"},
      {"apart", root / "share" / "rallybeat", root / "share" / "rallybeat"},
      {"a sibling with a longer name", root / "share" / "games" / "rallybeat2",
       root / "share" / "games" / "rallybeat2"},
      {"resolved once already", assets / "player-data", assets / "player-data"},
  };
  for (const auto& c : cases) {
    const fs::path got = engine::DataDirectory::Resolve(c.chosen.string(), assets);
    // Both sides are normalised, since the case with "./" and a trailing slash may come back
    // spelled differently.
    EXPECT_EQ(fs::weakly_canonical(got), fs::weakly_canonical(c.expected)) << c.what;
    // Asked after Resolve has made the folder, so its existence must not change the answer.
    EXPECT_EQ(engine::DataDirectory::Locate(c.chosen.string(), assets), got) << c.what;
    EXPECT_TRUE(fs::is_directory(got)) << c.what;
  }
  fs::remove_all(root);
}

}  // namespace
