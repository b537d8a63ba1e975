/*
 * Puts libsndfile's failures into the game's words and lets opens go one at a time, so that a
 * failed open reads its own reason. Each opener takes the one mutex, opens, and passes the result
 * through a helper that asks for the process-wide error while the lock is still held.
 */
#include "engine/audio/SndfileProblem.h"

#include <mutex>

namespace engine {

std::string SndfileProblem::Of(SNDFILE* file) { return Of(sf_error(file), sf_strerror(file)); }

std::string SndfileProblem::Of(int error, const std::string& text) {
  switch (error) {
    case SF_ERR_NO_ERROR: return "no error";
    case SF_ERR_UNRECOGNISED_FORMAT: return "its format is none the game knows";
    case SF_ERR_MALFORMED_FILE: return "its data is damaged";
    case SF_ERR_UNSUPPORTED_ENCODING: return "its encoding is one the game cannot decode";
    case SF_ERR_SYSTEM: {
      // "System error : <the system's reason>."
      const auto colon = text.find(": ");
      // "System error : No such file or directory." gives "No such file or directory"; a text
      // without a colon and space leaves it empty, and the plain words below stand in.
      std::string reason = colon == std::string::npos ? std::string() : text.substr(colon + 2);
      if (!reason.empty() && reason.back() == '.') reason.pop_back();
      return reason.empty() ? "a system error" : reason;
    }
    default: break;
  }
  std::string said = text;
  if (!said.empty() && said.back() == '.') said.pop_back();
  return "its data could not be decoded (libsndfile: " + said + ")";
}

namespace {

std::mutex& Opening() {
  static std::mutex opening;
  return opening;
}

// Call with the mutex held: the null handle asks for the process-wide error.
SNDFILE* Opened(SNDFILE* file, std::string* problem) {
  if (!file && problem) *problem = SndfileProblem::Of(nullptr);
  return file;
}

}  // namespace

SNDFILE* SndfileProblem::OpenFd(int fd, int mode, SF_INFO* info, bool closeFd, std::string* problem) {
  const std::lock_guard<std::mutex> turn(Opening());
  return Opened(sf_open_fd(fd, mode, info, closeFd ? SF_TRUE : SF_FALSE), problem);
}

SNDFILE* SndfileProblem::Open(const std::filesystem::path& path, int mode, SF_INFO* info, std::string* problem) {
  const std::lock_guard<std::mutex> turn(Opening());
  return Opened(sf_open(path.c_str(), mode, info), problem);
}

}  // namespace engine
