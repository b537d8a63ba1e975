#include "engine/audio/SndfileProblem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// libsndfile's sentences give way to ours; the system's reason in them is kept as it is, and a
// failure we have no words for keeps libsndfile's beside ours.
TEST(SndfileProblem, SaysLibsndfilesFailuresInTheGamesWords) {
  struct Case {
    int error;
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {SF_ERR_UNRECOGNISED_FORMAT, "Format not recognised.", "its format is none the game knows"},
      {SF_ERR_SYSTEM, "System error : Permission denied.", "Permission denied"},
      {SF_ERR_SYSTEM, "System error.", "a system error"},
      {SF_ERR_MALFORMED_FILE, "Supported file format but file is malformed.", "its data is damaged"},
      {SF_ERR_UNSUPPORTED_ENCODING, "Supported file format but unsupported encoding.",
       "its encoding is one the game cannot decode"},
      {23, "Internal psf_fseek() failed.", "its data could not be decoded (libsndfile: Internal psf_fseek() failed)"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::SndfileProblem::Of(c.error, c.text), c.said) << c.text;
}

// A file that is no sound at all, opened for real.
TEST(SndfileProblem, NamesWhyAFileIsNoSound) {
  const auto file = std::filesystem::temp_directory_path() / ("rallybeat-notsound-" + std::to_string(::getpid()));
  std::ofstream(file) << "a shopping list, not a song\n";
  SF_INFO info{};
  SNDFILE* opened = sf_open(file.c_str(), SFM_READ, &info);
  EXPECT_EQ(opened, nullptr);
  EXPECT_EQ(engine::SndfileProblem::Of(nullptr), "its format is none the game knows");
  if (opened) sf_close(opened);
  std::filesystem::remove(file);
}

}  // namespace
