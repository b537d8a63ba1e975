// Why libsndfile could not open, decode or write a sound file, in the game's words: what went
// wrong, or the system's own reason (strerror's words) where it is the system's; libsndfile's
// sentence is given only beside our words, where we have none of our own for it.
#pragma once

#include <sndfile.h>

#include <string>

namespace engine {

class SndfileProblem {
 public:
  SndfileProblem() = delete;

  // The last failure on `file`; with null, that of the last sf_open that failed.
  static std::string Of(SNDFILE* file);
  // The same for an error number and libsndfile's text of it.
  static std::string Of(int error, const std::string& text);
};

}  // namespace engine
