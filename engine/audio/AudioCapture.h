// A WAV file (32-bit float stereo) of what an output played, written as it plays, so that a
// run can be listened to and analysed. The samples go in as they were mixed, never converted:
// the file takes the output's rate, and when the output moves to another rate (it was reset) the
// file starts over at the new one (a warning says so when what it drops was not silence; a
// headless run changes rate only between its silent splash and the match). Every sample is held
// within full scale. The header is written when the file is finished, and the file is written
// beside its place and takes its name only then, so a run that fails or is killed leaves no
// half file. Game thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/OutputFile.h"

namespace engine {

class AudioCapture {
 public:
  // Makes the file's temporary beside `path` now (the target is untouched until Finish); null,
  // with the reason in `error`, when it cannot.
  static std::shared_ptr<AudioCapture> Create(const std::filesystem::path& path, std::string* error);
  // Ends the file and puts it in place; false with one line in `error` when any of it could not
  // be written. Writes after it are dropped.
  bool Finish(std::string* error);
  ~AudioCapture();
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  // Interleaved stereo frames rendered at `rate`.
  void Write(std::span<const float> stereo, int rate);
  const std::filesystem::path& Path() const { return path_; }
  // The file's rate; 0 before the first write.
  int SampleRate() const { return fileRate_; }
  std::int64_t FramesWritten() const { return written_; }
  // How long the file is so far.
  double SecondsWritten() const { return fileRate_ > 0 ? static_cast<double>(written_) / fileRate_ : 0.0; }

 private:
  struct File;
  explicit AudioCapture(std::filesystem::path path);
  // Starts the file (over) at `rate`.
  bool OpenFile(int rate);
  void WriteFrames(const float* stereo, std::int64_t frames);

  std::filesystem::path path_;
  OutputFile output_;
  std::unique_ptr<File> file_;
  std::vector<float> held_;  // a block held within full scale
  int fileRate_ = 0;
  std::int64_t written_ = 0;
  bool audible_ = false;  // whether the file holds anything but silence
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace engine
