// A file written for the player (a screenshot, a report, a recording, a mix) that appears whole
// or not at all, and never through a link someone else planted. The bytes go to a temporary file
// in the target's own folder: an unnamed one where the file system makes them (O_TMPFILE), else
// one under a fresh hidden name made with O_EXCL|O_NOFOLLOW. Commit flushes it to the disk
// (fsync) and gives it the target's name with a rename, which replaces a symlink at the target
// instead of following it. Until then the target stays as it was: a run killed half-way leaves
// no half file (and, with an unnamed temporary, nothing at all). One thread at a time.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path target);
  ~OutputFile();  // a file not committed is thrown away
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Whether `target` can be written, asked before a run spends its time: its folder exists and
  // may be written in, and the target is not a folder, a device or a pipe. Empty, or one line that says why not.
  static std::string Check(const std::filesystem::path& target);
  // The whole of `bytes` as `target`; false with one line in `error` when it could not be.
  static bool WriteAll(const std::filesystem::path& target, std::string_view bytes, std::string* error);
  // A system error number in the player's words ("the disk is full").
  static std::string Reason(int error);

  // Makes the temporary file; false with one line in `error` when it cannot.
  bool Open(std::string* error);
  // The temporary file's descriptor, for writers that take one (libsndfile's sf_open_fd); -1
  // before Open. Whatever is written through it is checked by Commit's fsync.
  int descriptor() const { return fd_; }
  // Appends; false from the first failed write on (Commit then says why).
  bool Write(const void* bytes, std::size_t size);
  // A writer working on descriptor() failed with this errno; Commit then says why.
  void WriterFailed(int error) { Fail(error); }
  // Flushes the file and puts it in place; false with one line in `error` when any write, the
  // flush or the rename failed (the target is then untouched).
  bool Commit(std::string* error);
  const std::filesystem::path& target() const { return target_; }

 private:
  bool Fail(int error);
  bool PutInPlace();
  void Discard();

  std::filesystem::path target_;
  int folder_ = -1;     // the target's folder, which every name below is relative to
  int fd_ = -1;
  std::string named_;   // the temporary's name in the folder, once it has one
  int failure_ = 0;     // errno of the first failure
};

}  // namespace engine
