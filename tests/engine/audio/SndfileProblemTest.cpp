#include "engine/audio/SndfileProblem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

// Two threads opening at once, one a good file and one no sound at all: the failed open is told
// its own reason every time, never the "no error" the other open left behind.
TEST(SndfileProblem, AFailedOpenKeepsItsReasonWhileAnotherThreadOpens) {
  const auto folder = std::filesystem::temp_directory_path() / ("rallybeat-opens-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto bad = folder / "notes.wav";
  std::ofstream(bad) << "a shopping list, not a song\n";
  const auto good = folder / "tone.wav";
  SF_INFO format{};
  format.samplerate = 8000;
  format.channels = 1;
  format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* written = sf_open(good.c_str(), SFM_WRITE, &format);
  ASSERT_NE(written, nullptr);
  const short samples[64] = {};
  sf_write_short(written, samples, 64);
  sf_close(written);

  constexpr int kOpens = 2000;
  std::thread other([&] {
    for (int i = 0; i < kOpens; ++i) {
      SF_INFO info{};
      if (SNDFILE* opened = engine::SndfileProblem::Open(good, SFM_READ, &info, nullptr)) sf_close(opened);
    }
  });
  int wrongReasons = 0;
  for (int i = 0; i < kOpens; ++i) {
    SF_INFO info{};
    std::string problem;
    SNDFILE* opened = engine::SndfileProblem::Open(bad, SFM_READ, &info, &problem);
    EXPECT_EQ(opened, nullptr);
    if (opened) sf_close(opened);
    if (problem != "its format is none the game knows") ++wrongReasons;
  }
  other.join();
  EXPECT_EQ(wrongReasons, 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
