#include "engine/audio/AudioCapture.h"

#include <sndfile.h>
#include <soxr.h>

#include <cerrno>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

struct AudioCapture::File {
  SNDFILE* handle = nullptr;
  ~File() {
    if (handle) sf_close(handle);
  }
};

// Streams audio of one rate into the file's rate.
struct AudioCapture::Converter {
  soxr_t soxr = nullptr;
  int from = 0;
  std::vector<float> out;
  ~Converter() {
    if (soxr) soxr_delete(soxr);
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

AudioCapture::AudioCapture(std::filesystem::path path) : path_(std::move(path)), output_(path_) {}

AudioCapture::~AudioCapture() = default;  // a capture never finished is thrown away

bool AudioCapture::OpenFile(int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  file_ = std::make_unique<File>();
  file_->handle = sf_open_fd(output_.descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!file_->handle) {
    output_.WriterFailed(errno ? errno : EIO);
    failed_ = true;
    return false;
  }
  sf_command(file_->handle, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  fileRate_ = rate;
  return true;
}

bool AudioCapture::Finish(std::string* error) {
  if (finished_) return true;
  Drain();
  // A run that played nothing still leaves a readable (empty) file.
  if (!file_ && !failed_) OpenFile(48000);
  file_.reset();  // sf_close writes the final header
  finished_ = true;
  std::string why;
  if (output_.Commit(&why)) return true;
  if (error) *error = "no audio capture: " + why;
  return false;
}

void AudioCapture::Drain() {
  if (converter_ && converter_->soxr) {
    // What the converter still holds belongs at the end of the file.
    std::size_t done = 0;
    converter_->out.resize(2 * 4096);
    do {
      soxr_process(converter_->soxr, nullptr, 0, nullptr, converter_->out.data(), 4096, &done);
      WriteFrames(converter_->out.data(), static_cast<std::int64_t>(done));
    } while (done > 0);
  }
}

void AudioCapture::Write(std::span<const float> stereo, int rate) {
  if (failed_ || finished_ || stereo.empty() || rate <= 0) return;
  if (!file_ && !OpenFile(rate)) return;
  const auto frames = static_cast<std::int64_t>(stereo.size() / 2);
  if (rate == fileRate_) {
    converter_.reset();
    WriteFrames(stereo.data(), frames);
    return;
  }
  if (!converter_ || converter_->from != rate) {
    Log::Warning("AUDIO: the output changed to " + std::to_string(rate) + " Hz; the capture " + path_.string() +
                 " stays at " + std::to_string(fileRate_) + " Hz");
    converter_ = std::make_unique<Converter>();
    converter_->from = rate;
    soxr_error_t problem = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    converter_->soxr = soxr_create(rate, fileRate_, 2, &problem, &io, &quality, nullptr);
    if (problem) {
      Log::Warning(std::string("AUDIO: cannot convert the capture: ") + problem);
      failed_ = true;
      return;
    }
  }
  const auto room = static_cast<std::size_t>(frames * fileRate_ / rate + 64);
  converter_->out.resize(2 * room);
  std::size_t used = 0, made = 0;
  soxr_process(converter_->soxr, stereo.data(), static_cast<std::size_t>(frames), &used, converter_->out.data(), room,
               &made);
  WriteFrames(converter_->out.data(), static_cast<std::int64_t>(made));
}

void AudioCapture::WriteFrames(const float* stereo, std::int64_t frames) {
  if (!file_ || !file_->handle || frames <= 0) return;
  errno = 0;  // so a short write is told by the system's reason for it, not an older one
  const sf_count_t wrote = sf_writef_float(file_->handle, stereo, frames);
  written_ += wrote;
  if (wrote != frames && !failed_) {
    // The system's reason, not libsndfile's text; Finish says it.
    output_.WriterFailed(errno ? errno : EIO);
    failed_ = true;
  }
}

}  // namespace engine
