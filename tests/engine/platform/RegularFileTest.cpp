// Special files where the game expects a file it reads whole: a FIFO nobody writes, a device
// that never ends, a folder, a file far larger than any of its kind. Every reader refuses each
// in one line at once; none waits or fills memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/JsonFile.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RegularFile.h"
#include "tests/support/ChildProcesses.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// `body` in a child process given 5 s: its exit code, or 100 + SIGALRM when it was still
// waiting then.
int WithinFiveSeconds(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    Log::SetConsole(false);
    ::alarm(5);
    ::_exit(body());
  }
  return testsupport::ExitCode(child);
}

TEST(RegularFile, EveryWholeFileReaderRefusesASpecialFileAtOnce) {
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-special-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  {
    std::ofstream big(dir / "big.json");
    big << "[";
    for (std::size_t i = 0; i < RegularFile::kMostJsonBytes / 2 + 1; ++i) big << "0,";
    big << "0]";
  }
  const struct {
    const char* file;
    const char* problem;
  } specials[] = {
      {"fifo", "is a FIFO, not a regular file"},
      {"zero", "is a device, not a regular file"},
      {"folder", "folder"},
  };
  for (const auto& special : specials) {
    SCOPED_TRACE(special.file);
    const fs::path file = dir / special.file;
    const std::string named = file.string() + ": ";
    const auto said = [&](const std::string& error) {
      return error.find(special.problem) != std::string::npos ? 0 : 3;
    };
    EXPECT_EQ(WithinFiveSeconds([&] {
                std::string error;
                return JsonFile::Read(file, &error) ? 1 : said(error);
              }),
              0);
    EXPECT_EQ(WithinFiveSeconds([&] {
                InputRecording recording;
                std::string error;
                return InputRecording::Load(file, recording, &error) ? 1 : said(error);
              }),
              0);
    EXPECT_EQ(WithinFiveSeconds([&] {
                std::string problem;
                return AudioClip::Readable(file, &problem) ? 1 : AudioClip::Load(file)->empty() ? 0 : 2;
              }),
              0);
    EXPECT_EQ(WithinFiveSeconds([&] {
                const auto store = PreferenceStore::Open(file);
                return store->InMemory() && store->Problem().find(special.problem) != std::string::npos ? 0 : 1;
              }),
              0);
  }
  std::string error;
  EXPECT_FALSE(JsonFile::Read(dir / "big.json", &error));
  EXPECT_EQ(error, (dir / "big.json").string() + ": larger than 8 MB, more than such a file holds");
  std::ofstream(dir / "small.json") << "{\"a\": 1}";
  const auto small = JsonFile::Read(dir / "small.json", &error);
  ASSERT_TRUE(small) << error;
  EXPECT_EQ(small->at("a"), 1);
  fs::remove_all(dir);
}

}  // namespace
