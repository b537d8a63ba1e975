// The player's preferences (volume, calibration offsets, unlocked songs, ...): a small store of
// string and integer values by key, kept in an SQLite file. A write is committed before it
// returns whenever the file is free, so a crash or a killed process never loses it, and a
// read-modify-write (UpdateString) is one transaction, so copies of the game writing the same key
// at once never lose each other's writes.
//
// A file held by another program (a second copy of the game, an sqlite3 shell in a transaction)
// never stalls the game: the write goes to a writer thread that waits for the file, and every
// later write follows it there, so the file gets them in order and the newest value wins. Reads
// see every write at once, landed or waiting. Flush() waits for what is waiting; closing the
// store does too, and says in one "PREFS:" line what could not be written in the end.
//
// Trouble with the file never stops the game, and never costs what is already saved:
//  - a file that SQLite itself finds damaged is moved aside, a fresh store is made, and every
//    value that can still be read from the damaged file is carried into it;
//  - any other failure to open (a full disk, no permission, a folder in the way, a store held by
//    another copy past our patience) leaves the file as it is and keeps values in memory for this
//    run, starting from whatever can be read from the file; the next launch tries the file again.
// Either way one "PREFS:" warning says what happened, and Problem() keeps the reason. Main thread
// only (the writer thread is the store's own).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/StoreWriter.h"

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
  // `change` gives nothing, the value stays. False (with a warning) when the write failed. While
  // the file is held, reads give `change` applied to what they gave before, and `change` runs
  // again on the writer thread on what the file holds then: it must own what it uses.
  using Change = std::function<std::optional<std::string>(const std::optional<std::string>& current)>;
  bool UpdateString(const std::string& key, const Change& change);

  // Waits while writes are waiting for the file, until they are all in it or the first of them
  // has waited past our patience (then Problem() says so). True when none is left waiting.
  bool Flush();

  // The file asked for, even when the store fell back to memory.
  const std::filesystem::path& Path() const { return path_; }
  // True when the file could not be used and values last only for this run.
  bool InMemory() const { return inMemory_; }
  // True when the file is there but this process may not write it (a read-only file, folder or
  // mount): what it holds was read, and nothing of this run reaches it.
  bool ReadOnly() const { return readOnly_; }
  // True when the store opened but a write of this run did not reach the file, or is waiting
  // past our patience for another program to let go of it.
  bool SaveFailed() const { return !inMemory_ && !Problem().empty(); }
  // Why values are not reaching the file: the reason the store fell back to memory, else the
  // first write of this run that failed, else the write that waits too long for the file. Empty
  // while every write has reached the file or is on its way.
  std::string Problem() const;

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
  struct Write;
  // A write waiting for the writer thread, as reads see it meanwhile: a string, an int, or
  // neither (deleted).
  struct Pending {
    std::uint64_t write = 0;
    std::optional<std::string> text;
    std::optional<int> number;
  };

  explicit PreferenceStore(std::filesystem::path path);
  // Connects, waiting out (within a limit) another copy of the game that holds the file.
  Attempt ConnectPatiently(const std::string& target);
  Attempt Connect(const std::string& target);
  // Falls back to memory with one warning, starting from what can be read from `readFrom` (if set).
  void UseMemory(const std::string& problem, const std::filesystem::path& readFrom = {});
  // Copies every row that can still be read from the store file `source`; the number copied.
  int CarryOver(const std::filesystem::path& source);
  void Disconnect();
  // Writes at once when it can, or hands the write to the writer thread; false when it failed.
  bool Submit(Write write);
  // One try at `write` on this store's own connection; says nothing of a failure.
  Attempt Apply(const Write& write);
  int Step(sqlite3_stmt* statement, const std::string* key);
  // Writes `text`, or `number` when there is no text.
  int Upsert(const std::string& key, const std::optional<std::string>& text, int number);
  int Update(const std::string& key, const Change& change);
  // The first failure of the run is the one worth a line; a full disk fails every write after it.
  void WriteFailed(const std::string& problem);
  // Whether writes may wait on the writer thread (a file of ours, on a platform with threads).
  bool CanQueue() const;
  bool Queue(Write write);
  // The writer thread's side: one try at a write queued at `since`, and what follows from it.
  StoreWriter::Outcome TryQueued(const Write& write, std::chrono::steady_clock::time_point since);
  StoreWriter::Outcome StillHeld(std::chrono::steady_clock::time_point since);
  StoreWriter::Outcome Settle(const Write& write, const Attempt& attempt);
  // Drops `write` from what reads see, unless a later write of its key took its place.
  void Forget(const Write& write);
  void NoteStalled();
  bool Stalled() const;
  // What a waiting write makes of `key` for reads; nothing when reads go to the file.
  std::optional<Pending> PendingFor(const std::string& key) const;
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
  // Guards what the writer thread shares: the problems, the waiting writes and their numbering.
  mutable std::mutex mutex_;
  std::string problem_;
  std::string stalled_;  // a write waits past our patience for another program's lock
  bool stallSaid_ = false;
  std::map<std::string, Pending> pending_;
  std::optional<std::uint64_t> pendingClear_;  // a DeleteAll still waiting
  std::uint64_t lastWrite_ = 0;
  std::size_t waiting_ = 0;  // writes queued and not yet settled
  // The writer thread's own connection to the file, made on that thread at its first write.
  std::unique_ptr<PreferenceStore> writerSide_;
  std::unique_ptr<StoreWriter> writer_;
  Db db_;
  Statement find_;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
};

}  // namespace engine
