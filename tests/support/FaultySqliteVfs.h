// A stand-in for the disk under SQLite, for tests of the preference store: while installed it is
// SQLite's default file system, passes everything to the real one, and fails on request the way
// a nearly full disk or a broken companion file does:
//  - shmFails:   the shared-memory index of the write-ahead log cannot be sized (what a disk with
//                only a few KiB left gives), SQLITE_IOERR_SHMSIZE;
//  - walOpenFails: the -wal file cannot be opened, SQLITE_CANTOPEN;
//  - writesFail: every write to the database or its log fails with SQLITE_FULL (a full disk);
//  - readFaultIn: when set to n >= 0, the n-th read of the database or its log from then on (0:
//    the next) fails with SQLITE_IOERR_READ, once (a bad sector).
// One at a time per process; the switches may change while it is installed.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>

namespace testsupport {

class FaultySqliteVfs {
 public:
  FaultySqliteVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "rallybeat-faulty";
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultySqliteVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FaultySqliteVfs(const FaultySqliteVfs&) = delete;
  FaultySqliteVfs& operator=(const FaultySqliteVfs&) = delete;

  std::atomic<bool> shmFails{false};
  std::atomic<bool> walOpenFails{false};
  std::atomic<bool> writesFail{false};
  std::atomic<int> readFaultIn{-1};
  // How many calls were failed on purpose.
  std::atomic<int> failed{0};

 private:
  struct File {
    sqlite3_file base;
    FaultySqliteVfs* owner;
    sqlite3_file* real;
  };

  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }
  bool Fail(std::atomic<bool>& when) {
    if (!when) return false;
    ++failed;
    return true;
  }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FaultySqliteVfs*>(vfs->pAppData);
    File* f = Of(file);
    std::memset(f, 0, sizeof(File));
    const std::string path = name ? name : "";
    if (path.size() > 4 && path.compare(path.size() - 4, 4, "-wal") == 0 && self->Fail(self->walOpenFails))
      return SQLITE_CANTOPEN;
    f->owner = self;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
    if (rc == SQLITE_OK && f->real->pMethods) {
      f->base.pMethods = &kMethods;
    } else {
      f->real = nullptr;
    }
    return rc;
  }

  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    FaultySqliteVfs* owner = Of(f)->owner;
    if (int left = owner->readFaultIn.load(); left >= 0) {
      owner->readFaultIn = left - 1;
      if (left == 0) {
        ++owner->failed;
        return SQLITE_IOERR_READ;
      }
    }
    return Real(f)->pMethods->xRead(Real(f), out, n, at);
  }
  static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    if (Of(f)->owner->Fail(Of(f)->owner->writesFail)) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), in, n, at);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (Of(f)->owner->Fail(Of(f)->owner->shmFails)) return SQLITE_IOERR_SHMSIZE;
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
  // No memory-mapped reads: every page goes through Read, so nothing bypasses the switches.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  static constexpr sqlite3_io_methods kMethods = {3,
                                                  &Close,
                                                  &Read,
                                                  &Write,
                                                  &Truncate,
                                                  &Sync,
                                                  &FileSize,
                                                  &Lock,
                                                  &Unlock,
                                                  &CheckReservedLock,
                                                  &FileControl,
                                                  &SectorSize,
                                                  &DeviceCharacteristics,
                                                  &ShmMap,
                                                  &ShmLock,
                                                  &ShmBarrier,
                                                  &ShmUnmap,
                                                  &Fetch,
                                                  &Unfetch};

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace testsupport
