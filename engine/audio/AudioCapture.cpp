/*
 * Writes blocks of stereo floats through libsndfile into an output file that is committed at the
 * end. Create opens the output, the first usable Write starts the WAV at its rate, later ones
 * append, and Finish closes the sound file before committing. A failure on the way is handed to
 * output_ and sets failed_, after which Write drops its input.
 */
#include "engine/audio/AudioCapture.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/base/Log.h"
#include "engine/audio/SndfileProblem.h"

namespace engine {

// Resetting file_ is what closes the handle. The null test covers a failed open, which leaves a
// File without one.
struct AudioCapture::File {
  SNDFILE* handle = nullptr;
  ~File() {
    if (handle) sf_close(handle);  // writes the header
  }
};

std::shared_ptr<AudioCapture> AudioCapture::Create(const std::filesystem::path& path, std::string* error) {
  std::shared_ptr<AudioCapture> capture(new AudioCapture(path));
  if (const std::string problem = OutputFile::Check(path); !problem.empty()) {
    if (error) *error = "no audio capture: " + problem;
    return nullptr;
  }
  std::string why;
  if (!capture->output_.Open(&why)) {
    if (error) *error = "no audio capture: " + why;
    return nullptr;
  }
  return capture;
}

// output_ is built from the member path_, not the moved-from argument; this relies on path_ being
// declared first.
AudioCapture::AudioCapture(std::filesystem::path path) : path_(std::move(path)), output_(path_) {}

AudioCapture::~AudioCapture() = default;  // a capture never finished is thrown away

bool AudioCapture::OpenFile(int rate) {
  if (file_) {
    // Starting over: what the file holds goes.
    file_.reset();
    // The old handle is closed first because closing still writes to this descriptor. Truncating
    // does not move the write position, hence the seek back to 0.
    if (::ftruncate(output_.descriptor(), 0) != 0 || ::lseek(output_.descriptor(), 0, SEEK_SET) != 0) {
      output_.WriterFailed(errno ? errno : EIO);
      failed_ = true;
      return false;
    }
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  file_ = std::make_unique<File>();
  file_->handle = SndfileProblem::OpenFd(output_.descriptor(), SFM_WRITE, &info, false, nullptr);
  if (!file_->handle) {
    output_.WriterFailed(errno ? errno : EIO);
    failed_ = true;
    return false;
  }
  fileRate_ = rate;
  written_ = 0;
  audible_ = false;
  return true;
}

bool AudioCapture::Finish(std::string* error) {
  if (finished_) return true;
  // A run that played nothing still leaves a readable (empty) file.
  if (!file_ && !failed_) OpenFile(48000);
  // Must come before Commit, so that the header is in the file when it takes its name.
  file_.reset();  // sf_close writes the header
  finished_ = true;
  std::string why;
  if (output_.Commit(&why)) return true;
  if (error) *error = "no audio capture: " + why;
  return false;
}

void AudioCapture::Write(std::span<const float> stereo, int rate) {
  if (failed_ || finished_ || stereo.empty() || rate <= 0) return;
  if (file_ && rate != fileRate_) {
    // Logged before OpenFile, which resets the length and rate quoted here.
    if (audible_)
      Log::Warning("AUDIO: the output changed to " + std::to_string(rate) + " Hz; the capture " + path_.string() +
                   " starts over at that rate, without the " + std::to_string(SecondsWritten()) + " s it held at " +
                   std::to_string(fileRate_) + " Hz");
    if (!OpenFile(rate)) return;
  }
  if (!file_ && !OpenFile(rate)) return;
  // The span counts samples, not frames: 1024 samples are 512 frames, and an odd last sample is
  // dropped.
  WriteFrames(stereo.data(), static_cast<std::int64_t>(stereo.size() / 2));
}

void AudioCapture::WriteFrames(const float* stereo, std::int64_t frames) {
  if (!file_ || !file_->handle || frames <= 0) return;
  // A member rather than a local, so its memory is reused from block to block.
  held_.resize(static_cast<std::size_t>(2 * frames));
  for (std::size_t i = 0; i < held_.size(); ++i) {
    // A sample of 1.3 is stored as 1.0. One non-zero sample makes the file audible until it is
    // started over.
    held_[i] = std::clamp(stereo[i], -1.0f, 1.0f);
    audible_ = audible_ || held_[i] != 0.0f;
  }
  errno = 0;  // so a short write is told by the system's reason for it, not an older one
  const sf_count_t wrote = sf_writef_float(file_->handle, held_.data(), frames);
  written_ += wrote;
  // EIO stands in when libsndfile stopped short without a system error.
  if (wrote != frames && !failed_) {
    // The system's reason, not libsndfile's text; Finish says it.
    output_.WriterFailed(errno ? errno : EIO);
    failed_ = true;
  }
}

}  // namespace engine
