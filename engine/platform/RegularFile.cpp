/*
 * Opens a file without waiting, checks through the descriptor that it is a regular one, and reads
 * it whole up to a byte limit. Read goes through Open, so both refuse the same things in the same
 * words, and it closes the descriptor on every way out after that. NotRegular puts the same
 * question to a path without opening it. Failures come back as text that starts with the file's
 * path; nothing is logged here.
 */
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// What a file of this mode is, in words.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Megabytes are cut, not rounded: 8388608 >> 20 gives "8 MB", while anything under 1048576 is told
// in bytes.
std::string SizeText(std::size_t bytes) {
  return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

std::string Named(const std::filesystem::path& file, const std::string& problem) {
  return file.string() + ": " + problem;
}

std::string NotAFile(mode_t mode) {
  const std::string kind = KindOf(mode);
  return kind == "not a regular file" ? kind : "is " + kind + ", not a regular file";
}

}  // namespace

int RegularFile::Open(const std::filesystem::path& file, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (error)
      *error = Named(file, errno == ENOENT ? "file not found" : std::string("cannot open: ") + std::strerror(errno));
    return -1;
  }
  struct stat info {};
  // Asking the open descriptor rather than the path means the file checked is the very one that
  // will be read, even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (error) *error = Named(file, NotAFile(info.st_mode));
    ::close(fd);
    return -1;
  }
  // A regular file never makes a read wait; reads go on as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> RegularFile::Read(const std::filesystem::path& file, std::size_t limit, std::string* error) {
  const int fd = Open(file, error);
  if (fd < 0) return std::nullopt;
  std::string text;
  struct stat info {};
  // The reported size only saves reallocations: a size over the limit reserves nothing, and the
  // loop below reads to the end whatever was reported.
  if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) <= limit)
    text.reserve(static_cast<std::size_t>(info.st_size));
  char block[65536];
  while (true) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (error) *error = Named(file, std::string("read failed: ") + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    // A file growing while read is held to the limit too.
    if (text.size() + static_cast<std::size_t>(got) > limit) {
      if (error) *error = Named(file, "larger than " + SizeText(limit) + ", more than such a file holds");
      ::close(fd);
      return std::nullopt;
    }
    text.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

std::string RegularFile::NotRegular(const std::filesystem::path& file) {
  struct stat info {};
  // stat follows links, so a link to a regular file counts as one.
  if (::stat(file.c_str(), &info) != 0) return "";
  return S_ISREG(info.st_mode) ? "" : Named(file, NotAFile(info.st_mode));
}

}  // namespace engine
