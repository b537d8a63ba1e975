#include "engine/platform/PreferenceStore.h"

#include "engine/base/Log.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/FaultySqliteVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("rallybeat-prefs-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    file_ = dir_ / "nested" / "prefs.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) out.push_back(entry.path());
    return out;
  }

  // Runs `body` in a child process and gives its exit code (a crash or a failed ASSERT in it shows
  // as a code other than 0). With asPlayer the child drops root, as a player's game never runs as
  // root, so that file permissions hold for it.
  static int InChild(const std::function<int()>& body, bool asPlayer = false) {
    const pid_t child = ::fork();
    if (child == 0) {
      engine::Log::SetConsole(false);
      if (asPlayer && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
      ::_exit(body());
    }
    return testsupport::ExitCode(child);
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveCloseAndReopenAndKeepTheirKind) {
  engine::LogCapture log;
  {
    auto store = PreferenceStore::Open(file_);  // creates the nested folder
    ASSERT_FALSE(store->InMemory());
    EXPECT_EQ(store->Path(), file_);
    store->SetString("player", "Ann");
    store->SetInt("volume", 7);
    store->SetInt("lowest", INT_MIN);
    store->SetString("empty", "");
    store->SetInt("switch", 1);
    store->SetString("switch", "now a string");  // a key changes kind when rewritten
    store->SetInt("gone", 5);
    store->DeleteKey("gone");
    store->DeleteKey("never-there");
  }
  auto store = PreferenceStore::Open(file_);
  EXPECT_EQ(store->GetString("player"), "Ann");
  EXPECT_EQ(store->GetInt("volume"), 7);
  EXPECT_EQ(store->GetInt("lowest", 3), INT_MIN);
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "fallback"), "");
  EXPECT_EQ(store->GetString("switch"), "now a string");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("gone", -4), -4);

  // The wrong kind reads as missing.
  EXPECT_EQ(store->GetInt("player", 42), 42);
  EXPECT_EQ(store->GetInt("switch", 42), 42);
  EXPECT_EQ(store->GetString("volume", "none"), "none");

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("player"));
  store.reset();
  EXPECT_FALSE(PreferenceStore::Open(file_)->HasKey("volume"));
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(PreferenceStoreTest, KeysAndValuesWithQuotesAndSqlRoundTripUnchanged) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"it's", "don't"},
      {"say \"hi\"", "\"quoted\""},
      {"a;b;c", "x; y;"},
      {"'; DROP TABLE preferences; --", "'); DELETE FROM preferences; --"},
      {"' OR '1'='1", "' OR 1=1 --"},
      {"", "empty key"},
      {std::string("nul\0inside", 10), std::string("v\0al", 4)},
      {"ключ ✓", "значение ✓"},
  };
  {
    auto store = PreferenceStore::Open(file_);
    for (const auto& [key, value] : entries) store->SetString(key, value);
    store->SetInt("score; --", 1234);
  }
  auto store = PreferenceStore::Open(file_);
  for (const auto& [key, value] : entries) EXPECT_EQ(store->GetString(key, "missing"), value) << key;
  EXPECT_EQ(store->GetInt("score; --"), 1234);
  // Neither a truncated key nor a key that would match everything as SQL text finds anything.
  EXPECT_FALSE(store->HasKey("nul"));
  EXPECT_FALSE(store->HasKey("' OR 1=1 --"));
  store->DeleteKey("' OR '1'='1");
  EXPECT_FALSE(store->HasKey("' OR '1'='1"));
  EXPECT_EQ(store->GetString("it's"), "don't");
}

// Random bytes (not a database at all) and a real store with one page overwritten.
TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideWithOneWarningAndAFreshStoreWorks) {
  const std::pair<const char*, const char*> kinds[] = {{"random bytes", "not a database"},
                                                       {"smashed page", "integrity check failed"}};
  for (const auto& [kind, problem] : kinds) {
    SCOPED_TRACE(kind);
    fs::remove_all(dir_);
    fs::create_directories(file_.parent_path());
    std::mt19937 bytes(7);
    std::string garbage(8192, '\0');
    for (char& c : garbage) c = static_cast<char>(bytes());
    if (std::string(kind) == "random bytes") {
      WriteBytes(file_, garbage);
    } else {
      {
        auto store = PreferenceStore::Open(file_);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
      }
      std::string db = ReadBytes(file_);
      ASSERT_GT(db.size(), 3u * 4096u);
      db.replace(2 * 4096, 4096, garbage.substr(0, 4096));  // the third page
      WriteBytes(file_, db);
    }
    const std::string damaged = ReadBytes(file_);

    engine::LogCapture log;
    auto store = PreferenceStore::Open(file_);
    ASSERT_EQ(log.Warnings().size(), 1u);
    const std::string& warning = log.Warnings()[0];
    EXPECT_TRUE(warning.starts_with("PREFS: ")) << warning;
    EXPECT_NE(warning.find(file_.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(problem), std::string::npos) << warning;

    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damaged);  // kept for a look, not destroyed
    EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;

    EXPECT_FALSE(store->InMemory());
    EXPECT_TRUE(store->Problem().empty()) << "the fresh store keeps what is saved from now on";
    // Every value outside the smashed page comes through, unchanged.
    int carried = 0;
    for (int i = 0; i < 400; ++i) {
      const std::string key = "key" + std::to_string(i);
      if (!store->HasKey(key)) continue;
      ++carried;
      EXPECT_EQ(store->GetString(key), std::string(50, 'v')) << key;
    }
    if (std::string(kind) == "random bytes") {
      EXPECT_EQ(carried, 0);
    } else {
      EXPECT_GE(carried, 300) << "only the rows on the smashed page may be lost";
      EXPECT_LT(carried, 400);
    }
    EXPECT_NE(warning.find(std::to_string(carried) + " values"), std::string::npos) << warning;
    store->SetInt("volume", 9);
    store.reset();
    log.Clear();
    EXPECT_EQ(PreferenceStore::Open(file_)->GetInt("volume"), 9);
    EXPECT_TRUE(log.Warnings().empty());
  }
}

// A damaged store whose latest save is still only in its write-ahead log: another copy of the
// game saved it and still has the file open, so closing ours does not fold the log into the
// file. The log is a valid one, and SQLite would replay it into whatever file it found beside
// it: it must go aside with the file it belongs to, intact, and the save in it must be carried.
TEST_F(PreferenceStoreTest, ADamagedStoresLogGoesAsideWithItAndItsSaveIsCarried) {
  {
    auto store = PreferenceStore::Open(file_);
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
  }
  const fs::path log = fs::path(file_) += "-wal";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // Its log is never copied into the file, not even when it closes (that would also remove the
  // log by its name, which by then belongs to the fresh store).
  sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA wal_autocheckpoint = 0;"
                         "INSERT INTO preferences (key, kind, text) VALUES ('late', 0, 'from the log')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::string wal = ReadBytes(log);
  ASSERT_GT(wal.size(), 32u) << "the save must be in the log only";
  // A page of early keys smashed; the log holds none of it ("late" changed the last page).
  std::string db = ReadBytes(file_);
  std::mt19937 bytes(11);
  for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) db[i] = static_cast<char>(bytes());
  WriteBytes(file_, db);

  engine::LogCapture warnings;
  auto store = PreferenceStore::Open(file_);
  ASSERT_EQ(warnings.Warnings().size(), 1u);
  EXPECT_NE(warnings.Warnings()[0].find("integrity check failed"), std::string::npos) << warnings.Warnings()[0];
  const auto aside = AsideFiles();
  const auto asideLog = std::find_if(aside.begin(), aside.end(),
                                     [](const fs::path& p) { return p.filename().string().ends_with("-wal"); });
  ASSERT_NE(asideLog, aside.end()) << "the damaged store's log was not kept aside";
  EXPECT_EQ(ReadBytes(*asideLog), wal);
  EXPECT_EQ(store->GetString("late"), "from the log");
  EXPECT_EQ(store->GetString("key399"), std::string(50, 'v'));
  store.reset();
  sqlite3_close(other);
  // The fresh store holds what was carried into it, and nothing of the old log beside it.
  EXPECT_TRUE(!fs::exists(log) || ReadBytes(log) != wal);
  EXPECT_EQ(PreferenceStore::Open(file_)->GetString("late"), "from the log");
}

TEST_F(PreferenceStoreTest, FolderThatCannotBeMadeFallsBackToMemory) {
  fs::create_directories(dir_);
  WriteBytes(dir_ / "nested", "a file where the folder should be");
  engine::LogCapture log;
  auto store = PreferenceStore::Open(file_);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_TRUE(log.Warnings()[0].starts_with("PREFS: ")) << log.Warnings()[0];
  EXPECT_NE(log.Warnings()[0].find(file_.string()), std::string::npos);
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(store->Path(), file_);
  store->SetInt("volume", 3);  // still works for this run
  EXPECT_EQ(store->GetInt("volume"), 3);
}

// Another program (a second copy of the game, an sqlite3 shell) holds the file's write lock in a
// transaction of its own while the game writes. Every write returns while the lock is still
// held (here it cannot be let go before they return), reads see them at once, and they reach
// the file in order once it is free, the update built on what the other program wrote.
TEST_F(PreferenceStoreTest, AFileHeldByAnotherProgramNeitherStallsWritesNorLosesThem) {
  auto store = PreferenceStore::Open(file_);
  store->SetInt("before", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto append = [](std::string entry) {
    return [entry](const std::optional<std::string>& now) -> std::optional<std::string> {
      return now.value_or("") + entry;
    };
  };
  store->SetInt("blocked", 2);
  store->SetString("order", "first");
  EXPECT_TRUE(store->UpdateString("list", append("a;")));
  store->SetString("order", "second");
  EXPECT_TRUE(store->UpdateString("list", append("b;")));
  store->SetInt("gone", 5);
  store->DeleteKey("gone");
  ASSERT_FALSE(sqlite3_get_autocommit(other)) << "the other program still holds the file";
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->GetInt("blocked"), 2);
  EXPECT_EQ(store->GetString("order"), "second");
  EXPECT_EQ(store->GetString("list"), "a;b;");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(PreferenceStore::ReadStringFromFile(file_, "order"), std::nullopt) << "written through the lock";

  ASSERT_EQ(sqlite3_exec(other, "INSERT INTO preferences (key, kind, text) VALUES ('list', 0, 'x;'); COMMIT", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(store->Problem().empty()) << store->Problem();
  EXPECT_EQ(store->GetString("list"), "x;a;b;");  // the other program's entry kept
  store->SetInt("after", 3);
  store.reset();
  store = PreferenceStore::Open(file_);
  EXPECT_EQ(store->GetInt("blocked"), 2);
  EXPECT_EQ(store->GetString("order"), "second");
  EXPECT_EQ(store->GetString("list"), "x;a;b;");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("after"), 3);
}

// Writes still waiting for the file when the game closes: closing waits for them as long as
// the other program is seen to let go within our patience, and says in one line what it gave up.
TEST_F(PreferenceStoreTest, ClosingWritesWhatWaitsOrSaysWhatItGaveUp) {
  for (const bool letGo : {true, false}) {
    SCOPED_TRACE(letGo ? "the other program lets go" : "the other program holds on");
    fs::remove_all(dir_);
    auto store = PreferenceStore::Open(file_);
    store->SetString("Sunrise", "title:Sunrise,stars:1;");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetString("Sunrise", "title:Sunrise,stars:3;");
    engine::LogCapture log;
    std::thread release;
    if (letGo) {
      release = std::thread([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      });
    } else {
      EXPECT_FALSE(store->Flush());
      EXPECT_TRUE(store->SaveFailed());
      EXPECT_NE(store->Problem().find("waits for another program that holds the file"), std::string::npos)
          << store->Problem();
      EXPECT_EQ(store->GetString("Sunrise"), "title:Sunrise,stars:3;") << "this run still shows it";
    }
    store.reset();
    if (release.joinable()) release.join();
    sqlite3_close(other);
    EXPECT_EQ(PreferenceStore::ReadStringFromFile(file_, "Sunrise"),
              letGo ? "title:Sunrise,stars:3;" : "title:Sunrise,stars:1;");
    const auto gaveUp = std::count_if(log.Warnings().begin(), log.Warnings().end(), [](const std::string& line) {
      return line.starts_with("PREFS: gave up 1 save that waited for another program");
    });
    EXPECT_EQ(gaveUp, letGo ? 0 : 1);
  }
}

// Troubles that say nothing about the saves in the file: the file stays exactly as it was, the
// run keeps its values in memory, one warning gives the reason, and the next launch without the
// trouble finds every save. (Each runs in a child: the stand-in file system is process-wide.)
TEST_F(PreferenceStoreTest, TroubleThatIsNotDamageLeavesTheFileAloneAndRunsFromMemory) {
  struct Case {
    const char* name;
    std::function<void(testsupport::FaultySqliteVfs&)> trouble;
    const char* problem;
  };
  const Case cases[] = {
      {"nearly full disk: the log's index cannot be sized", [](auto& vfs) { vfs.shmFails = true; }, "disk I/O error"},
      {"the -wal file cannot be opened", [](auto& vfs) { vfs.walOpenFails = true; }, "unable to open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    {
      auto store = PreferenceStore::Open(file_);
      store->SetString("Sunrise", "title:Sunrise,stars:2;");
      store->SetInt("TutComplete", 1);
    }
    const std::string before = ReadBytes(file_);
    const int code = InChild([&] {
      testsupport::FaultySqliteVfs vfs;
      c.trouble(vfs);
      engine::LogCapture log;
      auto store = PreferenceStore::Open(file_);
      if (!store->InMemory() || log.Warnings().size() != 1) return 1;
      const std::string& warning = log.Warnings()[0];
      if (!warning.starts_with("PREFS: ") || warning.find(file_.string()) == std::string::npos) return 2;
      if (warning.find(c.problem) == std::string::npos || store->Problem().find(c.problem) == std::string::npos)
        return 3;
      if (store->HasKey("Sunrise")) return 4;  // it cannot be read either
      store->SetString("Sunrise", "title:Sunrise,stars:2;title:Sunrise,stars:3;");  // kept for this run
      if (store->GetString("Sunrise") != "title:Sunrise,stars:2;title:Sunrise,stars:3;") return 5;
      return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(ReadBytes(file_), before) << "the file is not touched";
    engine::LogCapture log;
    auto store = PreferenceStore::Open(file_);
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetString("Sunrise"), "title:Sunrise,stars:2;");
    EXPECT_EQ(store->GetInt("TutComplete"), 1);
    EXPECT_TRUE(log.Warnings().empty());
  }
}

// A player's data folder that nobody may write to: the saves in it are read, nothing is
// written or moved, and the run goes on from memory.
TEST_F(PreferenceStoreTest, ReadOnlyFolderKeepsItsStoreAndTheRunGoesOnFromMemory) {
  {
    auto store = PreferenceStore::Open(file_);
    store->SetString("Sunrise", "title:Sunrise,stars:1;");
  }
  ASSERT_EQ(::chmod(file_.parent_path().c_str(), 0555), 0);
  const auto before = ReadBytes(file_);
  const int code = InChild(
      [&] {
        engine::LogCapture log;
        auto store = PreferenceStore::Open(file_);
        if (!store->InMemory() || log.Warnings().size() != 1 || store->Problem().empty()) return 1;
        // The saves in the file are read: the player sees the stars kept there.
        if (store->GetString("Sunrise") != "title:Sunrise,stars:1;" || !store->ReadOnly()) return 3;
        if (PreferenceStore::ReadStringFromFile(file_, "Sunrise") != "title:Sunrise,stars:1;") return 4;
        store->SetInt("volume", 4);
        return store->GetInt("volume") == 4 && log.Warnings().size() == 1 ? 0 : 2;
      },
      /*asPlayer=*/true);
  ::chmod(file_.parent_path().c_str(), 0755);
  EXPECT_EQ(code, 0) << "1: no fallback; 2: the fallback does not keep values; 3: the file's saves were not read; "
                        "4: the file cannot be read from outside";
  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_EQ(fs::directory_iterator(file_.parent_path())->path(), file_) << "nothing was made beside the store";
  EXPECT_EQ(PreferenceStore::Open(file_)->GetString("Sunrise"), "title:Sunrise,stars:1;");
}

// A store file the player may not write (mode 0444) is read and left alone: its saves show, the
// run goes on from memory, and no log or index is made beside it, so once the player mends the
// file the next launch saves again.
TEST_F(PreferenceStoreTest, AReadOnlyStoreIsReadAndLeavesNothingBesideIt) {
  {
    auto store = PreferenceStore::Open(file_);
    store->SetString("Sunrise", "title:Sunrise,stars:2;");
  }
  // Only the file's mode keeps the player out: the folder is theirs to write.
  ASSERT_EQ(::chmod(file_.parent_path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  const int code = InChild(
      [&] {
        auto store = PreferenceStore::Open(file_);
        if (!store->InMemory() || !store->ReadOnly()) return 1;
        if (store->GetString("Sunrise") != "title:Sunrise,stars:2;") return 2;
        store->SetString("Sunrise", "title:Sunrise,stars:3;");
        return 0;
      },
      /*asPlayer=*/true);
  EXPECT_EQ(code, 0) << "1: not read-only; 2: the file's saves were not read";
  std::vector<fs::path> beside;
  for (const auto& entry : fs::directory_iterator(file_.parent_path())) beside.push_back(entry.path());
  EXPECT_EQ(beside, std::vector<fs::path>{file_}) << "a log or an index was left beside the read-only store";
  ASSERT_EQ(::chmod(file_.c_str(), 0666), 0);  // mended: the player's to write
  EXPECT_EQ(InChild(
                [&] {
                  auto store = PreferenceStore::Open(file_);
                  store->SetString("Sunrise", "title:Sunrise,stars:3;");
                  return store->InMemory() || !store->Problem().empty() ? 1 : 0;
                },
                /*asPlayer=*/true),
            0)
      << "the mended store does not take saves";
  EXPECT_EQ(PreferenceStore::Open(file_)->GetString("Sunrise"), "title:Sunrise,stars:3;");
}

// One read of the store failing while a record is updated: the update is refused or made on
// the whole record, never built on a value that could not be read (which would replace a
// song's record, or the unlocked list, by the newest entry alone).
TEST_F(PreferenceStoreTest, AnUpdateIsNeverBuiltOnAValueThatCouldNotBeRead) {
  const std::string whole = "title:A,stars:1;title:B,stars:2;title:C,stars:3;";
  int refused = 0;
  for (int faultAt = 0; faultAt < 12; ++faultAt) {
    SCOPED_TRACE("the read that fails: " + std::to_string(faultAt));
    fs::remove_all(dir_);
    fs::create_directories(file_.parent_path());
    testsupport::FaultySqliteVfs vfs;
    auto store = PreferenceStore::Open(file_);
    store->SetString("records", "title:A,stars:1;");
    {
      // Another copy writes: this store's cached pages are stale and its next read reaches the file.
      auto other = PreferenceStore::Open(file_);
      other->SetString("records", whole);
      for (int i = 0; i < 50; ++i) other->SetString("filler" + std::to_string(i), std::string(200, 'f'));
    }
    engine::LogCapture log;
    vfs.readFaultIn = faultAt;
    const bool updated = store->UpdateString(
        "records", [](const std::optional<std::string>& current) { return current.value_or("") + "title:D,stars:1;"; });
    vfs.readFaultIn = -1;
    refused += !updated;
    const std::string stored = PreferenceStore::Open(file_)->GetString("records");
    EXPECT_EQ(stored, updated ? whole + "title:D,stars:1;" : whole);
  }
  EXPECT_GT(refused, 0) << "no read fault reached the update: the test shows nothing";
}

// A full disk when a value is written: the write says so, what the file held stays, and the
// store's problem tells the run that its saves did not reach the file.
TEST_F(PreferenceStoreTest, FullDiskFailsTheWriteAndKeepsWhatTheFileHeld) {
  testsupport::FaultySqliteVfs vfs;
  auto store = PreferenceStore::Open(file_);
  store->SetString("Sunrise", "title:Sunrise,stars:1;");
  engine::LogCapture log;
  vfs.writesFail = true;
  store->SetString("Sunrise", "overwritten");
  EXPECT_FALSE(store->UpdateString("Sunrise", [](const auto& now) { return now.value_or("") + "appended;"; }));
  EXPECT_EQ(log.Warnings().size(), 1u) << "one line, not one per failed write";
  EXPECT_GT(vfs.failed.load(), 0);
  EXPECT_NE(store->Problem().find("writing Sunrise"), std::string::npos) << store->Problem();
  EXPECT_NE(store->Problem().find("full"), std::string::npos) << store->Problem();
  EXPECT_EQ(store->GetString("Sunrise"), "title:Sunrise,stars:1;");
  EXPECT_EQ(PreferenceStore::ReadStringFromFile(file_, "Sunrise"), "title:Sunrise,stars:1;");

  vfs.writesFail = false;
  EXPECT_TRUE(
      store->UpdateString("Sunrise", [](const auto& now) { return now.value_or("") + "title:Sunrise,stars:2;"; }));
  EXPECT_EQ(PreferenceStore::ReadStringFromFile(file_, "Sunrise"), "title:Sunrise,stars:1;title:Sunrise,stars:2;");
  EXPECT_FALSE(store->Problem().empty()) << "the failed save of this run is not forgotten";
}

// Copies of the game started at the same moment on a new data folder: each waits for the other
// while the new file is set up, and all of them end up saving to it.
TEST_F(PreferenceStoreTest, CopiesOpeningANewStoreAtOnceAllGetTheFile) {
  constexpr int kRounds = 15;
  constexpr int kCopies = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(dir_);
    fs::create_directories(file_.parent_path());
    const auto codes = testsupport::RunAtOnce(kCopies, [&](int copy) {
      engine::LogCapture log;
      auto store = PreferenceStore::Open(file_);
      store->SetInt("copy" + std::to_string(copy), copy);
      return store->InMemory() ? 1 : !log.Warnings().empty() ? 2 : 0;
    });
    for (const int code : codes) EXPECT_EQ(code, 0) << "a copy kept its preferences in memory";
    auto store = PreferenceStore::Open(file_);
    for (int copy = 0; copy < kCopies; ++copy) EXPECT_EQ(store->GetInt("copy" + std::to_string(copy), -1), copy);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
    if (HasFailure()) break;
  }
}

// A child process writes keys as fast as it can and reports each index on a pipe only after
// the write returned; it is killed at an arbitrary moment, most likely inside a write.
TEST_F(PreferenceStoreTest, KilledWriterLosesNoWriteThatReturned) {
  constexpr int kMaxKeys = 1000000;
  constexpr int kKillAfter = 150;
  auto valueOf = [](int i) { return i * 3 + 1; };
  auto keyOf = [](int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
  };
  fs::create_directories(file_.parent_path());

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    engine::Log::SetConsole(false);
    auto store = PreferenceStore::Open(file_);
    for (int i = 0; i < kMaxKeys; ++i) {
      if (i % 2 == 0)
        store->SetInt(keyOf(i), valueOf(i));
      else
        store->SetString(keyOf(i), std::to_string(valueOf(i)));
      if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(2);
    }
    ::_exit(0);
  }
  ::close(fds[1]);

  std::vector<int> reported;
  int index = 0;
  auto readOne = [&] { return ::read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index); };
  while (reported.size() < kKillAfter && readOne()) reported.push_back(index);
  ::kill(child, SIGKILL);
  while (readOne()) reported.push_back(index);  // reported before the kill, read after it
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself before the kill";
  ASSERT_GE(reported.size(), static_cast<std::size_t>(kKillAfter));

  engine::LogCapture log;
  auto store = PreferenceStore::Open(file_);
  EXPECT_TRUE(log.Warnings().empty()) << log.Warnings()[0];
  for (std::size_t n = 0; n < reported.size(); ++n) {
    const int i = reported[n];
    ASSERT_EQ(i, static_cast<int>(n));
    const std::string key = keyOf(i);
    if (i % 2 == 0)
      ASSERT_EQ(store->GetInt(key, -1), valueOf(i)) << key;
    else
      ASSERT_EQ(store->GetString(key), std::to_string(valueOf(i))) << key;
  }
}

}  // namespace
