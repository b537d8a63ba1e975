// The player's preferences (volume, calibration offsets, unlocked songs, ...): a small store of
// string and integer values by key, kept in an SQLite file. Every write is committed before it
// returns, so a crash or a killed process never loses a write that had returned, and a
// read-modify-write (UpdateString) is one transaction, so copies of the game writing the same key
// at once never lose each other's writes.
//
// Trouble with the file never stops the game, and never costs what is already saved:
//  - a file that SQLite itself finds damaged is moved aside, a fresh store is made, and every
//    value that can still be read from the damaged file is carried into it;
//  - any other failure to open (a full disk, no permission, a folder in the way, a store held by
//    another copy past our patience) leaves the file as it is and keeps values in memory for this
//    run, starting from whatever can be read from the file; the next launch tries the file again.
// Either way one "PREFS:" warning says what happened, and Problem() keeps the reason. Main thread
// only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  // Opens (creating the file and its folder if needed) the store at dbFile. Never fails; any
  // trouble is one "PREFS:" warning and a fresh or in-memory store, as above.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dbFile);
  // The string under `key` as the file at dbFile holds it, read through a connection of its own:
  // what the next launch will find, whatever this run keeps in memory. Nothing when the key is
  // absent, holds an int, or the file cannot be read. Creates nothing.
  static std::optional<std::string> ReadStringFromFile(const std::filesystem::path& dbFile, const std::string& key);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key holds either a string or an int; asking for the other kind gives the fallback. A
  // number the file holds that is no int (NULL, a real such as 2.5, text, a number too large:
  // what an older build or a hand edit may leave) also gives the fallback, and `odd`, when
  // given, says what it was ("NULL", "2.5", "text 'loud'"); otherwise `odd` is left empty.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0, std::string* odd = nullptr) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Reads the string under `key` (nothing when absent or an int), asks `change` for its new value
  // and writes it, all in one transaction that holds off every other writer of the file; when
  // `change` gives nothing, the value stays. False (with a warning) when the write failed.
  using Change = std::function<std::optional<std::string>(const std::optional<std::string>& current)>;
  bool UpdateString(const std::string& key, const Change& change);

  // The file asked for, even when the store fell back to memory.
  const std::filesystem::path& Path() const { return path_; }
  // True when the file could not be used and values last only for this run.
  bool InMemory() const { return inMemory_; }
  // True when the file is there but this process may not write it (a read-only file, folder or
  // mount): what it holds was read, and nothing of this run reaches it.
  bool ReadOnly() const { return readOnly_; }
  // True when the store opened but a write of this run did not reach the file.
  bool SaveFailed() const { return !inMemory_ && !problem_.empty(); }
  // Why values are not reaching the file: the reason the store fell back to memory, or else the
  // first write of this run that failed. Empty while every write has reached the file.
  const std::string& Problem() const { return problem_; }

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Db = std::unique_ptr<sqlite3, CloseDb>;
  using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;
  struct Attempt;

  explicit PreferenceStore(std::filesystem::path path);
  // Connects, waiting out (within a limit) another copy of the game that holds the file.
  Attempt ConnectPatiently(const std::string& target);
  Attempt Connect(const std::string& target);
  // Falls back to memory with one warning, starting from what can be read from `readFrom` (if set).
  void UseMemory(const std::string& problem, const std::filesystem::path& readFrom = {});
  // Copies every row that can still be read from the store file `source`; the number copied.
  int CarryOver(const std::filesystem::path& source);
  void Disconnect();
  // Runs a prepared write, binding key (if any) to ?1; a failure is a warning saying `what`.
  bool RunWrite(sqlite3_stmt* statement, const std::string* key, const std::string& what);
  // Writes `text`, or `number` when there is no text.
  bool Upsert(const std::string& key, const std::optional<std::string>& text, int number);
  void WriteFailed(const std::string& what, int rc);
  // Steps the reused lookup: SQLITE_ROW when the key exists, SQLITE_DONE when it does not, else
  // the error (with a warning). The caller resets the lookup.
  int Lookup(const std::string& key) const;
  bool Find(const std::string& key) const;
  // The found row's text; nothing when it holds an int.
  std::optional<std::string> TextOfFound() const;
  std::optional<std::string> FindString(const std::string& key) const;

  std::filesystem::path path_;
  bool inMemory_ = false;
  bool readOnly_ = false;
  std::string problem_;
  Db db_;
  Statement find_;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
};

}  // namespace engine
