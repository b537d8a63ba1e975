// Why libsndfile could not open, decode or write a sound file, in the game's words: what went
// wrong, or the system's own reason (strerror's words) where it is the system's; libsndfile's
// sentence is given only beside our words, where we have none of our own for it.
#pragma once

#include <sndfile.h>

#include <filesystem>
#include <string>

namespace engine {

class SndfileProblem {
 public:
  SndfileProblem() = delete;

  // The last failure on `file`; with null, that of the last sf_open that failed.
  static std::string Of(SNDFILE* file);
  // The same for an error number and libsndfile's text of it.
  static std::string Of(int error, const std::string& text);

  // sf_open_fd and sf_open, taking turns with every other open made through them. libsndfile
  // keeps a failed open's reason in one variable of the whole process, and each open clears it
  // first: an import that reads a file's format while a worker opens it to decode would
  // otherwise be told "no error". On failure, `problem` (when given) gets the reason in our words.
  static SNDFILE* OpenFd(int fd, int mode, SF_INFO* info, bool closeFd, std::string* problem);
  static SNDFILE* Open(const std::filesystem::path& path, int mode, SF_INFO* info, std::string* problem);
};

}  // namespace engine
