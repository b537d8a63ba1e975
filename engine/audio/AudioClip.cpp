#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <system_error>

#include "engine/audio/AudioStream.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/SndfileProblem.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/RegularFile.h"

namespace engine {
namespace {

constexpr int kDefaultRate = 48000;
// The most samples a byte of any format read here is taken to hold when making room ahead.
constexpr sf_count_t kMostSamplesPerByte = 64;

// Closes the file on every way out of Load.
struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

std::shared_ptr<const AudioClip> Reject(const std::filesystem::path& path, const std::string& problem) {
  Log::Warning("AUDIO: cannot use '" + path.string() + "': " + problem + "; it plays as silence");
  return AudioClip::Empty(path.filename().string());
}

// A WAV/AIFF header whose data chunk claims more bytes than the file holds: libsndfile quietly
// plays what is there, but a cut-off song would shift every beat of the match after it, so we
// refuse it. libsndfile notes the mismatch in its log as "data : <header> (should be <real>)".
// A header size of 0xFFFFFFFF is the placeholder streaming recorders leave and is accepted.
std::optional<std::string> HeaderClaimsMoreData(SNDFILE* file) {
  char log[8192] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
  const std::string text(log);
  for (const char* chunk : {"data : ", "SSND : "}) {
    const auto at = text.find(chunk);
    if (at == std::string::npos) continue;
    unsigned long long claimed = 0, real = 0;
    if (std::sscanf(text.c_str() + at + 7, "%llu (should be %llu)", &claimed, &real) == 2 && claimed > real &&
        claimed != 0xFFFFFFFFull)
      return "truncated (header promises " + std::to_string(claimed) + " bytes of audio, the file holds " +
             std::to_string(real) + ")";
  }
  return std::nullopt;
}

// Opens a sound file and checks its header; null with `problem` set when it cannot be used.
SndFilePtr OpenChecked(const std::filesystem::path& path, SF_INFO& info, std::string& problem) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    problem = "no such file";
    return nullptr;
  }
  if (std::filesystem::file_size(path, error) == 0) {
    problem = "the file is empty";
    return nullptr;
  }
  info = SF_INFO{};
  // Opened by us, without waiting and only as a regular file: libsndfile would wait for ever
  // on a FIFO nobody writes.
  const int fd = RegularFile::Open(path, &problem);
  if (fd < 0) {
    problem = problem.substr(std::min(problem.size(), path.string().size() + 2));
    return nullptr;
  }
  std::string why;
  SndFilePtr file(SndfileProblem::OpenFd(fd, SFM_READ, &info, true, &why));
  if (!file) {
    problem = "not a readable sound file (" + why + ")";
    return nullptr;
  }
  if (info.channels <= 0 || info.samplerate <= 0) {
    problem =
        "bad header (" + std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) + " Hz)";
    return nullptr;
  }
  if (info.samplerate < AudioClip::kLowestRate || info.samplerate > AudioClip::kHighestRate) {
    problem = "its sample rate of " + std::to_string(info.samplerate) + " Hz is outside what the game plays (" +
              std::to_string(AudioClip::kLowestRate) + " to " + std::to_string(AudioClip::kHighestRate) + " Hz)";
    return nullptr;
  }
  if (info.frames <= 0) {
    problem = "it holds no audio";
    return nullptr;
  }
  // libsndfile's "length unknown": an OGG whose last page is missing, for one.
  if (info.frames == SF_COUNT_MAX) {
    problem = "truncated (its length cannot be read)";
    return nullptr;
  }
  if (auto truncated = HeaderClaimsMoreData(file.get())) {
    problem = *truncated;
    return nullptr;
  }
  return file;
}

}  // namespace

AudioClip::AudioClip(std::vector<float> interleaved, int channels, int sampleRate, std::string name)
    : samples_(std::move(interleaved)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<std::int64_t>(samples_.size()) / channels),
      name_(std::move(name)) {}

AudioClip::AudioClip(std::filesystem::path file, std::shared_ptr<AudioStream> stream, int channels, int sampleRate,
                     std::int64_t frames, std::string name)
    : file_(std::move(file)),
      stream_(std::move(stream)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      name_(std::move(name)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                                        std::string name) {
  RB_ASSERT(channels > 0 && sampleRate > 0, "AudioClip::FromSamples needs channels > 0 and a sample rate > 0");
  RB_ASSERT(interleaved.size() % static_cast<std::size_t>(channels) == 0,
            "AudioClip::FromSamples: sample count is not a whole number of frames");
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(interleaved), channels, sampleRate, std::move(name)));
}

std::shared_ptr<const AudioClip> AudioClip::Empty(std::string name) {
  return std::shared_ptr<const AudioClip>(new AudioClip({}, 1, kDefaultRate, std::move(name)));
}

std::shared_ptr<const AudioClip> AudioClip::AtRate(int rate) const {
  RB_ASSERT(!streamed(), "AudioClip::AtRate of the streamed clip '" + name_ + "' (it plays through OpenStream)");
  if (rate == sampleRate_) return shared_from_this();
  if (!converted_ || converted_->sampleRate() != rate) {
    ++conversions_;
    converted_ = FromSamples(Resampler::Convert(samples_, channels_, sampleRate_, rate), channels_, rate, name_);
  }
  return converted_;
}

bool AudioClip::Readable(const std::filesystem::path& path, std::string* problem) {
  SF_INFO info{};
  std::string why;
  const bool readable = OpenChecked(path, info, why) != nullptr;
  if (problem) *problem = why;
  return readable;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
  SF_INFO info{};
  std::string problem;
  SndFilePtr file = OpenChecked(path, info, problem);
  if (!file) return Reject(path, problem);

  // Read in blocks rather than trusting the header's frame count: an MP3's count is an estimate.
  const auto channels = static_cast<std::size_t>(info.channels);
  constexpr sf_count_t kBlock = 16384;
  // Room is made ahead for no more than the file's bytes can hold: a header's count is a promise.
  std::error_code sizeError;
  const auto bytes = static_cast<sf_count_t>(std::filesystem::file_size(path, sizeError));
  const sf_count_t room =
      std::min({info.frames, sf_count_t{1} << 24, sizeError ? 0 : bytes / info.channels * kMostSamplesPerByte});
  std::vector<float> samples;
  try {
    samples.reserve(static_cast<std::size_t>(room) * channels);
    std::vector<float> block(static_cast<std::size_t>(kBlock) * channels);
    sf_count_t got = 0;
    while ((got = sf_readf_float(file.get(), block.data(), kBlock)) > 0)
      samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
  } catch (const std::bad_alloc&) {
    return Reject(path, "too long to hold in memory");
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR)
    return Reject(path, "decoding failed (" + SndfileProblem::Of(file.get()) + ")");

  const auto read = static_cast<sf_count_t>(samples.size() / channels);
  // MPEG frame counts come from the bitrate and may be off by a frame or two of padding.
  const bool estimated = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
  const sf_count_t slack = estimated ? info.frames / 100 : 0;
  if (read == 0) return Reject(path, "it holds no audio");
  if (read + slack < info.frames)
    return Reject(path, "truncated (read " + std::to_string(read) + " of " + std::to_string(info.frames) + " frames)");

  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(samples), info.channels, info.samplerate, path.filename().string()));
}

}  // namespace engine

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Open(const std::filesystem::path& path) {
  SF_INFO info{};
  std::string problem;
  SndFilePtr file = OpenChecked(path, info, problem);
  if (!file) return Reject(path, problem);
  sf_count_t frames = info.frames;
  if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
    // An MPEG header's frame count comes from the bitrate: the true length is what decodes.
    std::vector<float> block(static_cast<std::size_t>(16384) * static_cast<std::size_t>(info.channels));
    sf_count_t got = 0, read = 0;
    while ((got = sf_readf_float(file.get(), block.data(), 16384)) > 0) read += got;
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
      return Reject(path, "decoding failed (" + SndfileProblem::Of(file.get()) + ")");
    if (read == 0) return Reject(path, "it holds no audio");
    if (read + info.frames / 100 < info.frames)
      return Reject(path,
                    "truncated (read " + std::to_string(read) + " of " + std::to_string(info.frames) + " frames)");
    frames = read;
  }
  return std::shared_ptr<const AudioClip>(
      new AudioClip(path, nullptr, info.channels, info.samplerate, frames, path.filename().string()));
}

std::shared_ptr<const AudioClip> AudioClip::OpenStream(int rate) const {
  if (!streamed() || stream_) return nullptr;
  auto stream = AudioStream::Open(file_, frames_, rate);
  if (!stream) return nullptr;
  const std::int64_t frames = stream->frames();
  return std::shared_ptr<const AudioClip>(new AudioClip(file_, std::move(stream), channels_, rate, frames, name_));
}

}  // namespace engine
