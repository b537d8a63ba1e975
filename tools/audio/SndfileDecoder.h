// An audio file decoded with libsndfile, the game's own decoder, from wherever it was sought to.
// Threading: one thread at a time.
#pragma once

#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tools/audio/SampleWriter.h"

namespace tools {

class SndfileDecoder {
 public:
  explicit SndfileDecoder(const std::filesystem::path& file);

  // Whether the file opened as audio; when not, OpenProblem() says why.
  explicit operator bool() const { return file_ != nullptr; }
  // Why the file did not open, without its name: not found, not a regular file (a folder, a
  // FIFO, a device), or not sound the game can read.
  const std::string& OpenProblem() const { return openProblem_; }
  const SF_INFO& info() const { return info_; }
  // What went wrong last, in the game's words.
  std::string Problem() const;

  // Moves to the exact `frame`; false when it cannot.
  bool Seek(sf_count_t frame) { return sf_seek(file_.get(), frame, SEEK_SET) == frame; }
  // Decodes `frames` frames (all the rest when negative) into `to`: the header's frame count can
  // be missing or wrong for some formats, so it reads on until the decoder stops. False when
  // decoding failed.
  bool Decode(SampleWriter& to, sf_count_t frames);

 private:
  struct Close {
    void operator()(SNDFILE* file) const { sf_close(file); }
  };
  SF_INFO info_{};
  std::string openProblem_;
  std::unique_ptr<SNDFILE, Close> file_;
};

}  // namespace tools
