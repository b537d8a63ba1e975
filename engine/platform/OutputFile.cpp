#include "engine/platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "engine/platform/RegularFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& target) {
  const fs::path folder = target.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A hidden name beside the target that no file has yet (the caller opens it with O_EXCL).
std::string TemporaryName(const fs::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = ".";
  name += target.filename().string();
  name += '.';
  name += std::to_string(random() % 1000000000ULL);
  name += ".part";
  return name;
}

}  // namespace

OutputFile::OutputFile(fs::path target) : target_(std::move(target)) {}

OutputFile::~OutputFile() { Discard(); }

std::string OutputFile::Reason(int error) {
  switch (error) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "your disk quota is used up";
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "you may not write there (permission denied)";
    case ENOENT: return "its folder does not exist";
    case ENOTDIR: return "a part of its path is not a folder";
    case EISDIR: return "it is a folder";
    case EFBIG: return "the file would be larger than this system allows";
    case ENAMETOOLONG: return "its name is too long";
    case ELOOP: return "its path goes round in symbolic links";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case EIO: return "the disk reported a fault (input/output error)";
    default: return std::strerror(error);
  }
}

std::string OutputFile::Check(const fs::path& target) {
  const std::string cannot = "cannot write " + target.string() + ": ";
  if (target.filename().empty() || target.filename() == "." || target.filename() == "..")
    return cannot + "it names a folder, not a file";
  const fs::path folder = FolderOf(target);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0)
    return cannot + (errno == ENOENT ? "the folder " + folder.string() + " does not exist" : Reason(errno));
  if (!S_ISDIR(info.st_mode)) return cannot + folder.string() + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return cannot + Reason(errno);
  if (::lstat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return cannot + Reason(EISDIR);
  // A device or a pipe in the target's place (or a link to one) is not ours to replace: the
  // rename would put a file where /dev/null was, for a run with the rights to do so.
  if (const std::string notRegular = RegularFile::NotRegular(target); !notRegular.empty())
    return "cannot write " + notRegular;
  return "";
}

bool OutputFile::WriteAll(const fs::path& target, std::string_view bytes, std::string* error) {
  OutputFile file(target);
  if (!file.Open(error)) return false;
  file.Write(bytes.data(), bytes.size());  // a failure is said by Commit
  return file.Commit(error);
}

bool OutputFile::Open(std::string* error) {
  Discard();
  failure_ = 0;
  folder_ = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ >= 0) {
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    // File systems without unnamed files: a fresh name, never an existing file or link.
    for (int attempt = 0; fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) && attempt < 100;
         ++attempt) {
      named_ = TemporaryName(target_);
      fd_ = ::openat(folder_, named_.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, 0666);
      if (fd_ < 0) named_.clear();
    }
  }
  if (fd_ >= 0) return true;
  const int why = errno;
  Discard();
  if (error) *error = "cannot write " + target_.string() + ": " + Reason(why);
  return false;
}

bool OutputFile::Fail(int error) {
  if (failure_ == 0) failure_ = error;
  return false;
}

bool OutputFile::Write(const void* bytes, std::size_t size) {
  if (failure_ != 0) return false;
  if (fd_ < 0) return Fail(EBADF);
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t wrote = ::write(fd_, at, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return Fail(wrote < 0 ? errno : ENOSPC);
    at += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

// Names an unnamed temporary (linking it from /proc, which needs no privilege), then renames it
// over the target.
bool OutputFile::PutInPlace() {
  for (int attempt = 0; named_.empty() && attempt < 100; ++attempt) {
    const std::string name = TemporaryName(target_);
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      named_ = name;
    else if (errno != EEXIST)
      return Fail(errno);
  }
  if (named_.empty()) return Fail(EEXIST);
  if (::renameat(folder_, named_.c_str(), folder_, target_.filename().c_str()) != 0) return Fail(errno);
  named_.clear();
  ::fsync(folder_);  // the new name itself reaches the disk
  return true;
}

bool OutputFile::Commit(std::string* error) {
  if (fd_ < 0 && failure_ == 0) Fail(EBADF);
  // After the fsync the data is on the disk; the rename names it while it is still open.
  if (failure_ == 0 && ::fsync(fd_) != 0) Fail(errno);
  if (failure_ == 0) PutInPlace();
  const bool ok = failure_ == 0;
  if (!ok && error) *error = "cannot write " + target_.string() + ": " + Reason(failure_);
  Discard();
  return ok;
}

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!named_.empty() && folder_ >= 0) ::unlinkat(folder_, named_.c_str(), 0);
  named_.clear();
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

}  // namespace engine
