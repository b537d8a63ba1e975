#include "engine/platform/PreferenceStore.h"

#include "engine/platform/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// What a row holds; the other value column is NULL.
constexpr int kText = 0;
constexpr int kNumber = 1;

// Another copy of the game holding the write lock gets this long before we give up on a write.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT, number INTEGER"
    ") WITHOUT ROWID";
constexpr const char* kFindSql = "SELECT kind, text, number FROM preferences WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO preferences (key, kind, text, number) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, text = excluded.text,"
    " number = excluded.number";
constexpr const char* kDeleteSql = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM preferences";

// Leaves a reused statement ready for its next use, whatever path the caller returns by.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// Keys and values are bound by length, so embedded quotes or NULs need no care. The bound
// text must outlive the step, which it does: every statement is reset before the call returns.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// Another process holding the file or a lack of memory says nothing about the file itself;
// every other failure means this file cannot serve as our store.
bool IsTransient(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

// Moves a damaged store and its write-ahead log out of the way. The log must go with it: a
// stale log left beside a fresh file would be replayed into it.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string stamp = ".corrupt-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  aside = WithSuffix(file, stamp);
  for (int n = 2; std::filesystem::exists(aside); ++n) aside = WithSuffix(file, stamp + "-" + std::to_string(n));
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* companion : {"-wal", "-journal"}) {
    const auto from = WithSuffix(file, companion);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, WithSuffix(aside, companion), ec);
  }
  std::filesystem::remove(WithSuffix(file, "-shm"), ec);  // only an index of the log
  return true;
}

}  // namespace

struct PreferenceStore::Attempt {
  bool ok = false;
  bool transient = false;
  std::string problem;
};

void PreferenceStore::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PreferenceStore::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}

PreferenceStore::~PreferenceStore() { Disconnect(); }

void PreferenceStore::Disconnect() {
  // Statements first: the connection closes cleanly only once none are left.
  find_.reset();
  upsert_.reset();
  delete_.reset();
  deleteAll_.reset();
  db_.reset();
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dbFile) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(dbFile));
  const std::string name = dbFile.string();

  std::error_code ec;
  if (dbFile.has_parent_path()) std::filesystem::create_directories(dbFile.parent_path(), ec);
  if (ec) {
    Log::Warning("PREFS: cannot create the folder of " + name + " (" + ec.message() +
                 "); keeping preferences in memory for this run");
    store->UseMemory();
    return store;
  }

  Attempt first = store->Connect(name);
  if (first.ok) return store;
  // A busy file belongs to someone else right now, and something that is not a regular file
  // (a folder in the way) is not ours to move: neither says our file is damaged.
  if (first.transient || !std::filesystem::is_regular_file(dbFile, ec)) {
    Log::Warning("PREFS: cannot open " + name + " (" + first.problem + "); keeping preferences in memory for this run");
    store->UseMemory();
    return store;
  }

  std::filesystem::path aside;
  std::string moveError;
  if (!MoveAside(dbFile, aside, moveError)) {
    Log::Warning("PREFS: " + name + " is unusable (" + first.problem + ") and cannot be moved aside (" + moveError +
                 "); keeping preferences in memory for this run");
    store->UseMemory();
    return store;
  }
  Log::Warning("PREFS: " + name + " is unusable (" + first.problem + "); moved it to " + aside.string() +
               " and starting with empty preferences");
  Attempt fresh = store->Connect(name);
  if (!fresh.ok) {
    Log::Warning("PREFS: cannot create a fresh " + name + " (" + fresh.problem +
                 "); keeping preferences in memory for this run");
    store->UseMemory();
  }
  return store;
}

void PreferenceStore::UseMemory() {
  inMemory_ = true;
  // Only a failed allocation stops an in-memory database; the store then keeps nothing and
  // every read gives its fallback.
  if (Attempt memory = Connect(":memory:"); !memory.ok)
    Log::Warning("PREFS: cannot even keep preferences in memory (" + memory.problem + ")");
}

PreferenceStore::Attempt PreferenceStore::Connect(const std::string& target) {
  Disconnect();

  Attempt result;
  auto fail = [&](int rc, std::string problem) {
    result.transient = IsTransient(rc);
    // quick_check reports span lines; the warning stays one line.
    std::replace(problem.begin(), problem.end(), '\n', ' ');
    result.problem = std::move(problem);
    Disconnect();
    return result;
  };
  auto failed = [&](int rc, const char* doing) { return fail(rc, doing + std::string(": ") + Describe(db_.get(), rc)); };

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);  // closed even when opening failed
  if (rc != SQLITE_OK) return failed(rc, "open");
  sqlite3_extended_result_codes(db_.get(), 1);
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);

  // quick_check reads every page's structure, so a damaged file shows here, not at some later
  // write. A file that is not a database fails already at the first read.
  {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check", -1, &check, nullptr);
    const Statement owned(check);
    if (rc != SQLITE_OK) return failed(rc, "integrity check");
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) return failed(rc, "integrity check");
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    const std::string text = verdict ? verdict : "";
    if (text != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + text);
  }

  // Write-ahead logging with a full sync on every commit: a commit is on disk when the write
  // returns, and a reader never sees half of one.
  const std::pair<const char*, const char*> setup[] = {{"PRAGMA journal_mode = WAL", "write-ahead log"},
                                                       {"PRAGMA synchronous = FULL", "sync mode"},
                                                       {kCreateTable, "creating the table"}};
  for (const auto& [sql, doing] : setup) {
    rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, doing);
  }

  const std::pair<Statement*, const char*> statements[] = {
      {&find_, kFindSql}, {&upsert_, kUpsertSql}, {&delete_, kDeleteSql}, {&deleteAll_, kDeleteAllSql}};
  for (const auto& [slot, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    slot->reset(prepared);
    // A table of ours with other columns, left by something else: not a store we can use.
    if (rc != SQLITE_OK) return failed(rc, "unexpected table layout");
  }
  result.ok = true;
  return result;
}

bool PreferenceStore::Find(const std::string& key) const {
  if (!find_) return false;
  BindText(find_.get(), 1, key);
  const int rc = sqlite3_step(find_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Log::Warning("PREFS: reading " + key + " from " + path_.string() + " failed: " + Describe(db_.get(), rc));
  return false;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  if (!find_) return fallback;
  const ResetOnExit reset(find_.get());
  if (!Find(key) || sqlite3_column_int(find_.get(), 0) != kText) return fallback;
  const auto* text = static_cast<const char*>(sqlite3_column_blob(find_.get(), 1));
  const int bytes = sqlite3_column_bytes(find_.get(), 1);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  if (!find_) return fallback;
  const ResetOnExit reset(find_.get());
  if (!Find(key) || sqlite3_column_int(find_.get(), 0) != kNumber) return fallback;
  // A hand-edited file may hold a number an int cannot; that is no value of ours.
  const sqlite3_int64 number = sqlite3_column_int64(find_.get(), 2);
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(number);
}

bool PreferenceStore::HasKey(const std::string& key) const {
  if (!find_) return false;
  const ResetOnExit reset(find_.get());
  return Find(key);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (!upsert_) return;
  const ResetOnExit reset(upsert_.get());
  sqlite3_bind_int(upsert_.get(), 2, kText);
  BindText(upsert_.get(), 3, value);
  sqlite3_bind_null(upsert_.get(), 4);
  RunWrite(upsert_.get(), &key, "writing " + key);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  if (!upsert_) return;
  const ResetOnExit reset(upsert_.get());
  sqlite3_bind_int(upsert_.get(), 2, kNumber);
  sqlite3_bind_null(upsert_.get(), 3);
  sqlite3_bind_int(upsert_.get(), 4, value);
  RunWrite(upsert_.get(), &key, "writing " + key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (!delete_) return;
  const ResetOnExit reset(delete_.get());
  RunWrite(delete_.get(), &key, "deleting " + key);
}

void PreferenceStore::DeleteAll() {
  if (!deleteAll_) return;
  const ResetOnExit reset(deleteAll_.get());
  RunWrite(deleteAll_.get(), nullptr, "deleting all keys");
}

void PreferenceStore::RunWrite(sqlite3_stmt* statement, const std::string* key, const std::string& what) {
  if (key) BindText(statement, 1, *key);
  // Outside any transaction each statement is its own commit, synced before step returns.
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE)
    Log::Warning("PREFS: " + what + " in " + path_.string() + " failed: " + Describe(db_.get(), rc));
}

}  // namespace engine
