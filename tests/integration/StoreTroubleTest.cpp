// A whole song played while the player's data folder is in trouble: the game plays on, one line
// says what is wrong, and the report and the summary tell the truth about what was saved (the
// stored record is what the file holds afterwards, read from the file itself).
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/RunSummary.h"
#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"
#include "tests/support/FaultySqliteVfs.h"

namespace integration {
namespace {

using Status = RunReport::StoreStatus;

class StoreTroubleTest : public HeadlessRunTest {};

constexpr const char* kTitle = "Store Trouble";
// The two records are expected back to back when both survive: a store that held `kEarlier` and
// then saves this match reads `kEarlier + kNew`, so the save must keep the text already under the
// key.
const std::string kEarlier = "title:Store Trouble,stars:1;";
const std::string kNew = "title:Store Trouble,stars:3;";

TEST_F(StoreTroubleTest, TheGamePlaysOnAndTheReportSaysWhatWasSaved) {
  struct Case {
    const char* name;
    // Prepares the data folder; the preference file is data/preferences.db.
    std::function<void(const fs::path& data)> prepare;
    // Switches on the stand-in file system's trouble: before the store opens, or once it is open.
    std::function<void(testsupport::FaultySqliteVfs&)> beforeOpen, afterOpen;
    Status status;
    const char* problem;  // nullptr: none
    std::optional<std::string> stored;
  };
  auto earlierStore = [](const fs::path& data) {
    engine::PreferenceStore::Open(data / GameSession::kPreferencesFile)->SetString(kTitle, kEarlier);
  };
  auto nothing = [](testsupport::FaultySqliteVfs&) {};
  const Case cases[] = {
      {"a healthy store", earlierStore, nothing, nothing, Status::persistent, nullptr, kEarlier + kNew},
      {"the data folder is a file", [](const fs::path& data) { std::ofstream(data) << "not a folder"; }, nothing,
       nothing, Status::memoryOnly, "cannot create the folder", std::nullopt},
      {"the store is a link into a folder that is gone",
       [&](const fs::path& data) {
         fs::create_directories(data);
         fs::create_symlink(data / "gone" / "preferences.db", data / GameSession::kPreferencesFile);
       },
       nothing, nothing, Status::memoryOnly, "unable to open", std::nullopt},
      {"the store is a link to a store elsewhere",
       [&](const fs::path& data) {
         earlierStore(data / "elsewhere");
         fs::create_symlink(data / "elsewhere" / GameSession::kPreferencesFile, data / GameSession::kPreferencesFile);
       },
       nothing, nothing, Status::persistent, nullptr, kEarlier + kNew},
      {"a damaged store",
       [](const fs::path& data) {
         fs::create_directories(data);
         std::ofstream(data / GameSession::kPreferencesFile) << std::string(5000, '\x7f');
       },
       nothing, nothing, Status::persistent, nullptr, kNew},
      {"a nearly full disk: the log's index cannot be sized", earlierStore, [](auto& vfs) { vfs.shmFails = true; },
       nothing, Status::memoryOnly, "disk I/O error", kEarlier},
      {"a full disk when the result is saved", earlierStore, nothing, [](auto& vfs) { vfs.writesFail = true; },
       Status::saveFailed, "full", kEarlier},
  };
  const fs::path song = WriteSong(kTitle, ClickSongWriter::EvenOnsets(2.0f, 0.25f, 8.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir / c.name;
    c.prepare(data);
    HeadlessRunOptions options = Options(song);
    options.dataDir = data;

    engine::LogCapture log;
    std::optional<testsupport::FaultySqliteVfs> vfs;
    vfs.emplace();
    c.beforeOpen(*vfs);
    HeadlessRun match(options);
    std::string error;
    ASSERT_TRUE(match.Load(&error)) << error;
    c.afterOpen(*vfs);
    match.Play();
    vfs.reset();  // the file as the next launch finds it

    const RunReport& report = match.report();
    EXPECT_EQ(report.endReason, RunReport::EndReason::completed);
    EXPECT_EQ(report.storeStatus, c.status);
    EXPECT_EQ(report.storedRecord, c.stored);
    int storeLines = 0;
    for (const auto& warning : log.Warnings())
      if (warning.starts_with("PREFS:") || warning.starts_with("DATA:")) ++storeLines;
    std::ostringstream summary;
    app::RunSummary::Print(report, options.frameSeconds, "", summary);
    if (c.problem) {
      ASSERT_TRUE(report.storeProblem.has_value());
      EXPECT_NE(report.storeProblem->find(c.problem), std::string::npos) << *report.storeProblem;
      EXPECT_EQ(storeLines, 1) << "one clear line";
      EXPECT_NE(summary.str().find("progress is not being saved: " + *report.storeProblem), std::string::npos)
          << summary.str();
      // An older record the file still holds is never passed off as this run's.
      EXPECT_EQ(summary.str().find("s stored\n"), std::string::npos) << summary.str();
      EXPECT_EQ(summary.str().find("r stored\n"), std::string::npos) << summary.str();
      EXPECT_NE(summary.str().find(c.stored ? ", not stored (the file still holds " : ", not stored\n"),
                std::string::npos)
          << summary.str();
    } else {
      EXPECT_FALSE(report.storeProblem.has_value()) << *report.storeProblem;
      EXPECT_EQ(storeLines, std::string(c.name) == "a damaged store" ? 1 : 0);
      EXPECT_EQ(summary.str().find("not being saved"), std::string::npos) << summary.str();
    }
  }
}

// Another program holds the store's write lock for the whole run (a second copy of the game, an
// sqlite3 shell in a transaction): the song plays to its end, the report and the summary say
// the result is not stored yet, and it lands when the game closes once the file is free.
TEST_F(StoreTroubleTest, AStoreHeldByAnotherProgramNeverStopsThePlayAndItsSaveLandsWhenFree) {
  const fs::path song = WriteSong(kTitle, ClickSongWriter::EvenOnsets(2.0f, 0.25f, 8.0f));
  const fs::path data = dir / "held";
  const fs::path file = data / GameSession::kPreferencesFile;
  engine::PreferenceStore::Open(file)->SetString(kTitle, kEarlier);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  HeadlessRunOptions options = Options(song);
  options.dataDir = data;
  {
    engine::LogCapture log;
    HeadlessRun match(options);
    std::string error;
    ASSERT_TRUE(match.Load(&error)) << error;
    match.Play();
    const RunReport& report = match.report();
    EXPECT_EQ(report.endReason, RunReport::EndReason::completed);
    EXPECT_EQ(report.stars, 3);
    EXPECT_EQ(report.storeStatus, Status::saveFailed);
    EXPECT_EQ(report.storedRecord, kEarlier);
    ASSERT_TRUE(report.storeProblem.has_value());
    EXPECT_NE(report.storeProblem->find("waits for another program"), std::string::npos) << *report.storeProblem;
    std::ostringstream summary;
    app::RunSummary::Print(report, options.frameSeconds, "", summary);
    EXPECT_NE(summary.str().find("3 stars, not stored (the file still holds 1 star from before)"), std::string::npos)
        << summary.str();
    EXPECT_EQ(std::count_if(log.Warnings().begin(), log.Warnings().end(),
                            [](const std::string& line) { return line.starts_with("PREFS:"); }),
              1);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(other);
  EXPECT_EQ(engine::PreferenceStore::ReadStringFromFile(file, kTitle), kEarlier + kNew);
}

}  // namespace
}  // namespace integration
