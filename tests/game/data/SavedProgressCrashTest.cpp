// Saved progress under the worst a desktop does to it: copies of the game saving the same song at
// the same moment, and a game killed at any instant while it saves. Every save whose call had
// returned must read back, in order, and nothing may be half written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "progress/CustomUserData.h"
#include "tests/game/data/DataTestFiles.h"
#include "tests/support/ChildProcesses.h"

namespace {

namespace fs = std::filesystem;

std::string Record(const std::string& title, int stars) {
  return "title:" + title + ",stars:" + std::to_string(stars) + ";";
}

// The child's side: a fresh start of the game on the store, with nothing on the console.
std::unique_ptr<engine::PreferenceStore> OpenInChild(const fs::path& file) {
  engine::Log::SetConsole(false);
  auto store = engine::PreferenceStore::Open(file);
  CustomUserData::SetStore(store.get());
  return store;
}

// A song identifier of copy `copy`'s own.
std::string SongId(int copy, int i) {
  std::string id = "<c";
  id += std::to_string(copy);
  id += '.';
  id += std::to_string(i);
  id += '>';
  return id;
}

class SavedProgressCrashTest : public ::testing::Test {
 protected:
  void TearDown() override { CustomUserData::SetStore(nullptr); }

  datatest::TempFolder temp;
  fs::path file = temp.path() / "preferences.db";
};

// Four copies finish the same song 25 times each, all at once, and each unlocks songs of its
// own: not one record and not one unlock may be lost.
TEST_F(SavedProgressCrashTest, CopiesSavingAtOnceLoseNothing) {
  constexpr int kCopies = 4;
  constexpr int kSaves = 25;
  const auto codes = testsupport::RunAtOnce(kCopies, [&](int copy) {
    auto store = OpenInChild(file);
    for (int i = 0; i < kSaves; ++i) {
      CustomUserData::SaveSongInfo("Same Song", copy);
      CustomUserData::UnlockSongIfAble(SongId(copy, i));
    }
    return store->InMemory() || !store->Problem().empty() ? 1 : 0;
  });
  for (const int code : codes) EXPECT_EQ(code, 0);

  engine::LogCapture log;
  auto store = engine::PreferenceStore::Open(file);
  CustomUserData::SetStore(store.get());
  const std::string all = store->GetString("Same Song");
  std::vector<int> perCopy(kCopies, 0);
  std::size_t at = 0;
  while (at < all.size()) {
    bool matched = false;
    for (int copy = 0; copy < kCopies && !matched; ++copy) {
      const std::string one = Record("Same Song", copy);
      if (all.compare(at, one.size(), one) == 0) {
        ++perCopy[copy];
        at += one.size();
        matched = true;
      }
    }
    ASSERT_TRUE(matched) << "a broken record at " << at << " in " << all;
  }
  for (int copy = 0; copy < kCopies; ++copy) EXPECT_EQ(perCopy[copy], kSaves) << "copy " << copy;
  for (int copy = 0; copy < kCopies; ++copy)
    for (int i = 0; i < kSaves; ++i) EXPECT_TRUE(CustomUserData::CheckIfTheSongIsUnlocked(SongId(copy, i)));
}

// A game saving song results in a loop is killed at a random moment, again and again; each new
// start carries on from what the last one left. After every kill the record holds exactly the
// saves that had returned (and at most the one that was committing when the kill came).
TEST_F(SavedProgressCrashTest, KilledWhileSavingLosesNoSaveThatReturned) {
  constexpr int kKills = 30;
  std::mt19937 random(20261224);
  std::string expected;  // every save reported so far, in order
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      auto store = OpenInChild(file);
      for (int stars = 0;; stars = (stars + 1) % 4) {
        CustomUserData::SaveSongInfo("Loop", stars);
        if (::write(fds[1], &stars, sizeof stars) != sizeof stars) ::_exit(2);
      }
    }
    ::close(fds[1]);
    // Some saves first, then the kill somewhere within the next few milliseconds.
    int stars = 0;
    auto readOne = [&] { return ::read(fds[0], &stars, sizeof stars) == static_cast<ssize_t>(sizeof stars); };
    std::string reported;
    for (int n = 0; n < 3 && readOne(); ++n) reported += Record("Loop", stars);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(child, SIGKILL);
    while (readOne()) reported += Record("Loop", stars);
    ::close(fds[0]);
    ASSERT_EQ(testsupport::ExitCode(child), 100 + SIGKILL);

    engine::LogCapture log;
    auto store = engine::PreferenceStore::Open(file);
    ASSERT_TRUE(log.Warnings().empty()) << log.Warnings()[0];
    expected += reported;
    const std::string stored = store->GetString("Loop");
    ASSERT_EQ(stored.compare(0, expected.size(), expected), 0) << "a save that had returned is lost";
    const std::string extra = stored.substr(expected.size());
    // The kill can come after a commit and before the call returned to report it.
    ASSERT_TRUE(extra.empty() || extra == Record("Loop", (stars + 1) % 4) ||
                (reported.empty() && extra.size() == Record("Loop", 0).size()))
        << "unexpected '" << extra << "'";
    expected = stored;
  }
}

}  // namespace
