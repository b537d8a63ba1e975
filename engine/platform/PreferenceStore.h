// The player's preferences (volume, calibration offsets, unlocked songs, ...): a small store of
// string and integer values by key, kept in an SQLite file. Every write is committed before it
// returns, so a crash or a killed process never loses a write that had returned. A missing,
// damaged or unreadable file never stops the game: it is moved aside with a warning and the
// store starts empty (or, if no file can be made, keeps values in memory for the run).
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  // Opens (creating the file and its folder if needed) the store at dbFile. Never fails; any
  // trouble is a "PREFS:" warning and a fresh or in-memory store.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dbFile);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key holds either a string or an int; asking for the other kind gives the fallback.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // The file asked for, even when the store fell back to memory.
  const std::filesystem::path& Path() const { return path_; }
  // True when no file could be used and values last only for this run.
  bool InMemory() const { return inMemory_; }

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
  Attempt Connect(const std::string& target);
  void UseMemory();
  void Disconnect();
  // Runs a prepared write, binding key (if any) to ?1; a failure is a warning saying `what`.
  void RunWrite(sqlite3_stmt* statement, const std::string* key, const std::string& what);
  // Finds the key with the reused lookup; true when it exists.
  bool Find(const std::string& key) const;

  std::filesystem::path path_;
  bool inMemory_ = false;
  Db db_;
  Statement find_;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
};

}  // namespace engine
