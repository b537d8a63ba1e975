/*
 * Writes one folder with a song.json per case under a temporary directory, lists them with
 * ListedSongs::In, and checks that just the folders with a string title at the top level come
 * back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tools/import/ListedSongs.h"

namespace fs = std::filesystem;
using tools::ListedSongs;

namespace {

struct TitleCase {
  const char* what;
  const char* json;
  // nullopt means the folder must be absent from the listing, not listed with an empty title.
  std::optional<std::string> title;
};

// The titles are read only as far as needed, so the cases mostly put the title where a reader
// that stops early could go wrong.
TEST(ListedSongs, ReadsTheTopLevelTitleOfEachSongFolder) {
  const fs::path dir = fs::temp_directory_path() / ("rb-listed-" + std::to_string(::getpid()));
  // A failed ASSERT leaves the test before its final cleanup, so old folders may still be here.
  fs::remove_all(dir);
  const TitleCase cases[] = {
      {"a first", R"({"title": "First", "onsets": [{"timestamp": 1.0, "strength": 0.5}]})", "First"},
      {"b late", R"({"onsets": [{"title": "Inner"}], "meta": {"title": "Deeper"}, "title": "Late"})", "Late"},
      {"c number", R"({"title": 3, "onsets": []})", std::nullopt},
      {"d array", R"(["title", "Array"])", std::nullopt},
      {"e not json", "title: Nope", std::nullopt},
      {"f nested only", R"({"song": {"title": "Hidden"}})", std::nullopt},
  };
  for (const TitleCase& c : cases) {
    fs::create_directories(dir / c.what);
    std::ofstream(dir / c.what / "song.json") << c.json;
  }
  fs::create_directories(dir / "g no song");
  const auto songs = ListedSongs::In(dir);
  for (const TitleCase& c : cases) {
    const auto found =
        std::find_if(songs.begin(), songs.end(), [&](const auto& s) { return s.folder == dir / c.what; });
    if (c.title) {
      ASSERT_NE(found, songs.end()) << c.what;
      EXPECT_EQ(found->title, *c.title) << c.what;
    } else {
      // The message is built only on failure, when found is not end() and can be read.
      EXPECT_EQ(found, songs.end()) << c.what << " lists " << found->title;
    }
  }
  // Also covers "g no song", which no case looks up.
  EXPECT_EQ(songs.size(), 2u);
  fs::remove_all(dir);
}

}  // namespace
