#include "engine/platform/PreferenceStore.h"

#include "engine/platform/RegularFile.h"

#include "engine/base/Log.h"
#include "engine/platform/StorageSync.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <memory>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {
namespace {

// What a row holds; the other value column is NULL.
constexpr int kText = 0;
constexpr int kNumber = 1;

// Another copy of the game holding the write lock (for the few milliseconds of its write, or
// while it sets up a new file) is waited for this long before a write gives up.
constexpr int kBusyTimeoutMs = 5000;
// Opening retries for this long when another copy holds the file in a way that makes SQLite
// answer "busy" at once instead of waiting (two copies switching a new file's journal at once).
constexpr auto kOpenPatience = std::chrono::seconds(10);
// The writer thread waits this long at a time for a held file, so that closing the store never
// waits long for a try in progress; it tries again until the file is free.
constexpr int kWriterBusyTimeoutMs = 100;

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

// A text column as stored, NULs included.
std::string ColumnString(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// Another copy of the game holding the file: worth waiting for.
bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Only SQLite's own verdict that the file is damaged, or not a database at all, lets us move it
// aside. A full disk, a missing permission or an I/O error says nothing about the saves in it.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

// Whether this process may change `file` and make files beside it (SQLite's log and index).
bool Writable(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

// Opens `file` to read only. A store this process may not write is read as it lies on disk,
// without its log's shared index: that index cannot be made in a read-only folder (so nothing
// could be read), and made beside a read-only file it would keep that file's mode and stop every
// later save once the player has mended the file. No other writer can be at work on such a file.
int OpenToRead(const std::filesystem::path& file, sqlite3** db) {
  if (Writable(file)) return sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READONLY, nullptr);
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += static_cast<char>(c);
    }
  }
  uri += "?immutable=1";
  return sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

}  // namespace

struct PreferenceStore::Attempt {
  bool ok = false;
  int rc = SQLITE_OK;
  std::string problem;
};

struct PreferenceStore::Write {
  enum class Kind { text, number, erase, eraseAll, update };
  Kind kind = Kind::text;
  std::string key;
  std::string text;
  int number = 0;
  Change change;
  std::uint64_t id = 0;

  // "writing volume", as a failure names it.
  std::string What() const {
    switch (kind) {
      case Kind::erase: return "deleting " + key;
      case Kind::eraseAll: return "deleting all keys";
      case Kind::update: return "updating " + key;
      default: return "writing " + key;
    }
  }
};

void PreferenceStore::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PreferenceStore::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}

PreferenceStore::~PreferenceStore() {
  // Closing gives what still waits a last full patience, however long it waited before.
  if (writer_ && writer_->Flush(std::chrono::milliseconds(kBusyTimeoutMs)) > 0) {
    const std::size_t lost = writer_->Abandon();
    Log::Warning("PREFS: gave up " + std::to_string(lost) + (lost == 1 ? " save" : " saves") +
                 " that waited for another program to let go of " + path_.string());
  }
  writer_.reset();  // its thread uses what follows
  writerSide_.reset();
  Disconnect();
}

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
    store->UseMemory("cannot create the folder of " + name + " (" + ec.message() + ")");
    return store;
  }

  // SQLite opens the file itself, blocking on a FIFO: only a regular file, or none, is opened.
  if (const std::string notRegular = RegularFile::NotRegular(dbFile); !notRegular.empty()) {
    store->UseMemory("cannot open " + notRegular);
    return store;
  }
  // A store we may not write is read, never opened to write: its stars show, and no log or
  // index is left beside it.
  if (std::filesystem::exists(dbFile, ec) && !Writable(dbFile)) {
    store->readOnly_ = true;
    store->UseMemory(name + " is read-only (" + std::strerror(errno) + "), so saves cannot reach it", dbFile);
    return store;
  }
  Attempt first = store->ConnectPatiently(name);
  if (first.ok) return store;
  // Something that is not a regular file (a folder in the way) is not ours to move, damaged or not.
  if (!IsDamage(first.rc) || !std::filesystem::is_regular_file(dbFile, ec)) {
    store->UseMemory("cannot open " + name + " (" + first.problem + ")", dbFile);
    return store;
  }

  std::filesystem::path aside;
  std::string moveError;
  if (!MoveAside(dbFile, aside, moveError)) {
    store->UseMemory(name + " is damaged (" + first.problem + ") and cannot be moved aside (" + moveError + ")");
    return store;
  }
  Attempt fresh = store->ConnectPatiently(name);
  if (!fresh.ok) {
    store->UseMemory(name + " is damaged (" + first.problem + ") and was moved to " + aside.string() +
                     ", but a fresh store cannot be made (" + fresh.problem + ")");
    return store;
  }
  const int carried = store->CarryOver(aside);
  // Reading the moved file made an index of its log, and an empty log when it had none; only the
  // file and a log with something in it are worth keeping.
  std::filesystem::remove(WithSuffix(aside, "-shm"), ec);
  if (std::filesystem::file_size(WithSuffix(aside, "-wal"), ec) == 0 && !ec)
    std::filesystem::remove(WithSuffix(aside, "-wal"), ec);
  Log::Warning("PREFS: " + name + " is damaged (" + first.problem + "); moved it to " + aside.string() +
               " and carried the " + std::to_string(carried) + " values that could still be read into a fresh " + name);
  return store;
}

std::optional<std::string> PreferenceStore::ReadStringFromFile(const std::filesystem::path& dbFile,
                                                               const std::string& key) {
  sqlite3* raw = nullptr;
  const int rc = OpenToRead(dbFile, &raw);
  const Db db(raw);
  if (rc != SQLITE_OK) return std::nullopt;
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  sqlite3_stmt* find = nullptr;
  if (sqlite3_prepare_v2(db.get(), kFindSql, -1, &find, nullptr) != SQLITE_OK) return std::nullopt;
  const Statement owned(find);
  BindText(find, 1, key);
  if (sqlite3_step(find) != SQLITE_ROW || sqlite3_column_int(find, 0) != kText) return std::nullopt;
  return ColumnString(find, 1);
}

void PreferenceStore::UseMemory(const std::string& problem, const std::filesystem::path& readFrom) {
  inMemory_ = true;
  problem_ = problem;
  // Only a failed allocation stops an in-memory database; the store then keeps nothing and
  // every read gives its fallback.
  if (Attempt memory = Connect(":memory:"); !memory.ok) {
    Log::Warning("PREFS: " + problem + "; cannot even keep preferences in memory (" + memory.problem + ")");
    return;
  }
  // A file we may not write may still be read: the player then sees what is saved in it.
  std::error_code ec;
  const int carried = !readFrom.empty() && std::filesystem::is_regular_file(readFrom, ec) ? CarryOver(readFrom) : 0;
  Log::Warning("PREFS: " + problem + "; the file is left as it is and progress is kept in memory for this run only" +
               (carried > 0 ? " (starting from the " + std::to_string(carried) + " values read from it)" : ""));
}

PreferenceStore::Attempt PreferenceStore::ConnectPatiently(const std::string& target) {
  const auto giveUp = std::chrono::steady_clock::now() + kOpenPatience;
  std::minstd_rand jitter(static_cast<unsigned>(std::hash<std::string>{}(target)) ^
                          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (;;) {
    Attempt attempt = Connect(target);
    if (attempt.ok || !IsBusy(attempt.rc) || std::chrono::steady_clock::now() >= giveUp) return attempt;
    // Both copies retrying in step would collide again: wait a little, differently each time.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + jitter() % 20));
  }
}

int PreferenceStore::CarryOver(const std::filesystem::path& source) {
  sqlite3* raw = nullptr;
  if (OpenToRead(source, &raw) != SQLITE_OK) {
    sqlite3_close_v2(raw);
    return 0;
  }
  std::set<std::string> carried;
  {
    const Db old(raw);
    sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // A damaged page ends a scan; scanning from both ends reaches the rows on either side of it.
    for (const char* order : {"ASC", "DESC"}) {
      sqlite3_stmt* scan = nullptr;
      const std::string sql = std::string("SELECT key, kind, text, number FROM preferences ORDER BY key ") + order;
      if (sqlite3_prepare_v2(old.get(), sql.c_str(), -1, &scan, nullptr) != SQLITE_OK) break;
      const Statement owned(scan);
      while (sqlite3_step(scan) == SQLITE_ROW) {
        const std::string key = ColumnString(scan, 0);
        const int kind = sqlite3_column_int(scan, 1);
        if ((kind != kText && kind != kNumber) || !carried.insert(key).second) continue;
        if (kind == kText) {
          SetString(key, ColumnString(scan, 2));
        } else {
          SetInt(key, static_cast<int>(sqlite3_column_int64(scan, 3)));
        }
      }
    }
    sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
    StorageSync::AfterWrite();
  }
  return static_cast<int>(carried.size());
}

PreferenceStore::Attempt PreferenceStore::Connect(const std::string& target) {
  Disconnect();

  Attempt result;
  auto fail = [&](int rc, std::string problem) {
    result.rc = rc;
    // quick_check reports span lines; the warning stays one line.
    std::replace(problem.begin(), problem.end(), '\n', ' ');
    result.problem = std::move(problem);
    Disconnect();
    return result;
  };
  auto failed = [&](int rc, const char* doing) {
    return fail(rc, doing + std::string(": ") + Describe(db_.get(), rc));
  };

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
  // returns, and a reader never sees half of one. A browser's files live in memory, copied to
  // IndexedDB after each commit, with no shared memory for the log's index: a rollback journal.
#if defined(__EMSCRIPTEN__)
  constexpr const char* kJournalMode = "PRAGMA journal_mode = DELETE";
#else
  constexpr const char* kJournalMode = "PRAGMA journal_mode = WAL";
#endif
  const std::pair<const char*, const char*> setup[] = {
      {kJournalMode, "journal mode"}, {"PRAGMA synchronous = FULL", "sync mode"}, {kCreateTable, "creating the table"}};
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

int PreferenceStore::Lookup(const std::string& key) const {
  BindText(find_.get(), 1, key);
  const int rc = sqlite3_step(find_.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Warning("PREFS: reading " + key + " from " + path_.string() + " failed: " + Describe(db_.get(), rc));
  return rc;
}

bool PreferenceStore::Find(const std::string& key) const { return find_ && Lookup(key) == SQLITE_ROW; }

std::optional<std::string> PreferenceStore::TextOfFound() const {
  if (sqlite3_column_int(find_.get(), 0) != kText) return std::nullopt;
  return ColumnString(find_.get(), 1);
}

std::optional<PreferenceStore::Pending> PreferenceStore::PendingFor(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  if (const auto found = pending_.find(key); found != pending_.end()) return found->second;
  if (pendingClear_) return Pending{};
  return std::nullopt;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  return FindString(key).value_or(fallback);
}

int PreferenceStore::GetInt(const std::string& key, int fallback, std::string* odd) const {
  if (odd) odd->clear();
  if (const auto pending = PendingFor(key)) return pending->number.value_or(fallback);
  if (!find_) return fallback;
  const ResetOnExit reset(find_.get());
  if (!Find(key) || sqlite3_column_int(find_.get(), 0) != kNumber) return fallback;
  // A hand-edited file may hold anything in the number column; SQLite would read it as 0 or
  // cut it to an int, and nothing of that is a value of ours.
  sqlite3_stmt* found = find_.get();
  const auto said = [&](std::string what) {
    if (odd) *odd = std::move(what);
    return fallback;
  };
  switch (sqlite3_column_type(found, 2)) {
    case SQLITE_INTEGER: break;
    case SQLITE_NULL: return said("NULL");
    case SQLITE_FLOAT: {
      std::ostringstream text;
      text << sqlite3_column_double(found, 2);
      return said(text.str());
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(found, 2));
      return said("text '" + std::string(text ? text : "").substr(0, 40) + "'");
    }
    default: return said("a blob");
  }
  const sqlite3_int64 number = sqlite3_column_int64(found, 2);
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    return said(std::to_string(number));
  return static_cast<int>(number);
}

bool PreferenceStore::HasKey(const std::string& key) const {
  if (const auto pending = PendingFor(key)) return pending->text || pending->number;
  if (!find_) return false;
  const ResetOnExit reset(find_.get());
  return Find(key);
}

std::optional<std::string> PreferenceStore::FindString(const std::string& key) const {
  if (const auto pending = PendingFor(key)) return pending->text;
  if (!find_) return std::nullopt;
  const ResetOnExit reset(find_.get());
  return Find(key) ? TextOfFound() : std::nullopt;
}

int PreferenceStore::Upsert(const std::string& key, const std::optional<std::string>& text, int number) {
  if (!upsert_) return SQLITE_MISUSE;
  const ResetOnExit reset(upsert_.get());
  sqlite3_bind_int(upsert_.get(), 2, text ? kText : kNumber);
  if (text) {
    BindText(upsert_.get(), 3, *text);
    sqlite3_bind_null(upsert_.get(), 4);
  } else {
    sqlite3_bind_null(upsert_.get(), 3);
    sqlite3_bind_int(upsert_.get(), 4, number);
  }
  return Step(upsert_.get(), &key);
}

int PreferenceStore::Step(sqlite3_stmt* statement, const std::string* key) {
  if (!statement) return SQLITE_MISUSE;
  const ResetOnExit reset(statement);
  if (key) BindText(statement, 1, *key);
  // Outside a transaction each statement is its own commit, synced before step returns.
  const int rc = sqlite3_step(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PreferenceStore::Update(const std::string& key, const Change& change) {
  if (!upsert_) return SQLITE_MISUSE;
  // IMMEDIATE takes the write lock before the read, so no other copy can write between the two.
  int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  {
    const ResetOnExit reset(find_.get());
    BindText(find_.get(), 1, key);
    rc = sqlite3_step(find_.get());
    // A value that cannot be read must not be replaced by one built on nothing.
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
      const auto next = change(rc == SQLITE_ROW ? TextOfFound() : std::nullopt);
      rc = next ? Upsert(key, next, 0) : SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
  if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

PreferenceStore::Attempt PreferenceStore::Apply(const Write& write) {
  int rc = SQLITE_OK;
  switch (write.kind) {
    case Write::Kind::text: rc = Upsert(write.key, write.text, 0); break;
    case Write::Kind::number: rc = Upsert(write.key, std::nullopt, write.number); break;
    case Write::Kind::erase: rc = Step(delete_.get(), &write.key); break;
    case Write::Kind::eraseAll: rc = Step(deleteAll_.get(), nullptr); break;
    case Write::Kind::update: rc = Update(write.key, write.change); break;
  }
  Attempt attempt;
  attempt.rc = rc;
  attempt.ok = rc == SQLITE_OK;
  if (attempt.ok) {
    if (sqlite3_get_autocommit(db_.get())) StorageSync::AfterWrite();  // a commit of its own
  } else {
    attempt.problem = write.What() + " in " + path_.string() + " failed: " + Describe(db_.get(), rc);
  }
  return attempt;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Write write;
  write.key = key;
  write.text = value;
  Submit(std::move(write));
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  Write write;
  write.kind = Write::Kind::number;
  write.key = key;
  write.number = value;
  Submit(std::move(write));
}

void PreferenceStore::DeleteKey(const std::string& key) {
  Write write;
  write.kind = Write::Kind::erase;
  write.key = key;
  Submit(std::move(write));
}

void PreferenceStore::DeleteAll() {
  Write write;
  write.kind = Write::Kind::eraseAll;
  Submit(std::move(write));
}

bool PreferenceStore::UpdateString(const std::string& key, const Change& change) {
  Write write;
  write.kind = Write::Kind::update;
  write.key = key;
  write.change = change;
  return Submit(std::move(write));
}

bool PreferenceStore::CanQueue() const {
#if defined(__EMSCRIPTEN__)
  return false;  // one thread, and no other program that could hold the file
#else
  return !inMemory_ && db_ != nullptr;
#endif
}

bool PreferenceStore::Submit(Write write) {
  if (!upsert_) return false;
  // Behind writes that wait for the file, this one waits too: the file gets them in order.
  if (writer_ && writer_->Waiting() > 0) return Queue(std::move(write));
  const bool canQueue = CanQueue();
  if (canQueue) sqlite3_busy_timeout(db_.get(), 0);  // a held file is the writer thread's to wait for
  const Attempt attempt = Apply(write);
  if (canQueue) sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  if (attempt.ok) return true;
  if (canQueue && IsBusy(attempt.rc)) return Queue(std::move(write));
  WriteFailed(attempt.problem);
  return false;
}

bool PreferenceStore::Queue(Write write) {
  Pending pending;
  if (write.kind == Write::Kind::text) pending.text = write.text;
  if (write.kind == Write::Kind::number) pending.number = write.number;
  // Reads give the change made to what they gave so far; nothing to write if it makes none.
  if (write.kind == Write::Kind::update && !(pending.text = write.change(FindString(write.key)))) return true;
  {
    const std::lock_guard lock(mutex_);
    write.id = pending.write = ++lastWrite_;
    ++waiting_;
    if (write.kind == Write::Kind::eraseAll) {
      pending_.clear();
      pendingClear_ = write.id;
    } else {
      pending_[write.key] = pending;
    }
  }
  if (!writer_) writer_ = std::make_unique<StoreWriter>();
  const auto since = std::chrono::steady_clock::now();
  if (writer_->Queue([this, write, since] { return TryQueued(write, since); })) return true;
  // No thread to wait on: the write waits here, as long as the file's lock allows.
  Forget(write);
  {
    const std::lock_guard lock(mutex_);
    --waiting_;
  }
  const Attempt attempt = Apply(write);
  if (!attempt.ok) WriteFailed(attempt.problem);
  return attempt.ok;
}

StoreWriter::Outcome PreferenceStore::TryQueued(const Write& write, std::chrono::steady_clock::time_point since) {
  if (!writerSide_) {
    std::unique_ptr<PreferenceStore> side(new PreferenceStore(path_));
    const Attempt connected = side->Connect(path_.string());
    if (!connected.ok) return IsBusy(connected.rc) ? StillHeld(since) : Settle(write, connected);
    sqlite3_busy_timeout(side->db_.get(), kWriterBusyTimeoutMs);
    writerSide_ = std::move(side);
  }
  const Attempt attempt = writerSide_->Apply(write);
  return IsBusy(attempt.rc) ? StillHeld(since) : Settle(write, attempt);
}

StoreWriter::Outcome PreferenceStore::StillHeld(std::chrono::steady_clock::time_point since) {
  if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(kBusyTimeoutMs)) NoteStalled();
  return StoreWriter::Outcome::again;
}

StoreWriter::Outcome PreferenceStore::Settle(const Write& write, const Attempt& attempt) {
  Forget(write);
  {
    const std::lock_guard lock(mutex_);
    --waiting_;
    if (attempt.ok) stalled_.clear();
  }
  if (!attempt.ok) WriteFailed(attempt.problem);
  return StoreWriter::Outcome::done;
}

void PreferenceStore::Forget(const Write& write) {
  const std::lock_guard lock(mutex_);
  if (write.kind == Write::Kind::eraseAll) {
    if (pendingClear_ == write.id) pendingClear_.reset();
    return;
  }
  // A later write of the key stays for reads until it lands in its turn.
  if (const auto found = pending_.find(write.key); found != pending_.end() && found->second.write == write.id)
    pending_.erase(found);
}

void PreferenceStore::NoteStalled() {
  const std::lock_guard lock(mutex_);
  if (!stalled_.empty() || waiting_ == 0) return;
  stalled_ = "saving to " + path_.string() + " waits for another program that holds the file";
  // Said once a run: a lock taken again and again would otherwise fill the log.
  if (stallSaid_) return;
  stallSaid_ = true;
  Log::Warning("PREFS: " + stalled_ + "; the game goes on and saves when it lets go");
}

bool PreferenceStore::Flush() {
  if (!writer_) return true;
  // Once a write has waited past our patience, another look waits no longer: it says so.
  if (!Stalled() && writer_->Flush(std::chrono::milliseconds(kBusyTimeoutMs)) == 0) return true;
  NoteStalled();
  return !Stalled();
}

bool PreferenceStore::Stalled() const {
  const std::lock_guard lock(mutex_);
  return !stalled_.empty();
}

void PreferenceStore::WriteFailed(const std::string& problem) {
  const std::lock_guard lock(mutex_);
  if (!problem_.empty()) return;
  problem_ = problem;
  Log::Warning("PREFS: " + problem_);
}

std::string PreferenceStore::Problem() const {
  const std::lock_guard lock(mutex_);
  return problem_.empty() ? stalled_ : problem_;
}

}  // namespace engine
