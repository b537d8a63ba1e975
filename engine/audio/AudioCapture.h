// A WAV file (32-bit float stereo) of what an output played, written as it plays, so that a
// run can be listened to and analysed. The file takes the rate of the first audio written to
// it; audio that comes later at another rate (the output was reset) is converted to that rate.
// It is written beside its place and takes its name only when Finish has it whole, so a run
// that fails or is killed leaves no half file. Game thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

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

 private:
  struct File;
  struct Converter;
  explicit AudioCapture(std::filesystem::path path);
  bool OpenFile(int rate);
  void Drain();
  void WriteFrames(const float* stereo, std::int64_t frames);

  std::filesystem::path path_;
  OutputFile output_;
  std::unique_ptr<File> file_;
  std::unique_ptr<Converter> converter_;
  int fileRate_ = 0;
  std::int64_t written_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace engine
