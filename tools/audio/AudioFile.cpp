#include "tools/audio/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "engine/audio/SndfileProblem.h"
#include "tools/audio/Mp3Frames.h"
#include "tools/audio/ParallelDecoding.h"
#include "tools/audio/SampleWriter.h"
#include "tools/audio/SndfileDecoder.h"

namespace tools {
namespace {

struct CloseFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, CloseFile>;

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, most significant bit first.
std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n << 24;
      for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
  return crc;
}

// libsndfile numbers each Ogg stream at random; a fixed number makes the same sound give the
// same file, so regenerated demo songs do not change in the repository.
bool FixOggSerial(const std::filesystem::path& file, std::uint32_t serial, std::string* error) {
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  constexpr std::size_t kHeader = 27;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes.size() - at < kHeader || std::memcmp(&bytes[at], "OggS", 4) != 0)
      return Fail(error, file.string() + ": not an Ogg file where a page should start");
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at < kHeader + segments) return Fail(error, file.string() + ": cut-off Ogg page");
    std::size_t size = kHeader + segments;
    for (std::size_t s = 0; s < segments; ++s) size += bytes[at + kHeader + s];
    if (bytes.size() - at < size) return Fail(error, file.string() + ": cut-off Ogg page");
    for (int b = 0; b < 4; ++b) {
      bytes[at + 14 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(serial >> (8 * b));
      bytes[at + 22 + static_cast<std::size_t>(b)] = 0;
    }
    const std::uint32_t crc = OggCrc(&bytes[at], size);
    for (int b = 0; b < 4; ++b)
      bytes[at + 22 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(crc >> (8 * b));
    at += size;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? true : Fail(error, file.string() + ": write failed");
}

bool Write(const std::filesystem::path& file, const std::vector<float>& interleaved, int sampleRate, int channels,
           int format, const double* quality, std::string* error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  // Closed at the end of this function, before the caller touches the file again.
  std::string why;
  SndFile out(engine::SndfileProblem::Open(file, SFM_WRITE, &info, &why));
  if (!out) return Fail(error, file.string() + ": cannot write it: " + why);
  if (quality) {
    double level = 1.0 - *quality;  // libsndfile speaks of compression: 0 is the best quality
    sf_command(out.get(), SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  // Small blocks: the Vorbis encoder behind libsndfile crashes on one huge write.
  constexpr sf_count_t kBlock = 4096;
  const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
  for (sf_count_t done = 0; done < frames; done += kBlock) {
    const sf_count_t count = std::min(kBlock, frames - done);
    if (sf_writef_float(out.get(), interleaved.data() + done * channels, count) != count)
      return Fail(error, file.string() + ": write failed: " + engine::SndfileProblem::Of(out.get()));
  }
  return true;
}

// A decoding's progress as the share of `frames` decoded: told each time it has risen by a
// hundredth, held under 1 until the end (a header's count can be short of the file's).
class DecodingShare {
 public:
  DecodingShare(const AudioFile::Progress& progress, std::int64_t frames) : progress_(progress), frames_(frames) {}
  void Decoded(std::int64_t frames) {
    if (!progress_ || frames_ <= 0) return;
    constexpr double kStep = 0.01, kBeforeTheEnd = 0.99;
    const double share = std::min(kBeforeTheEnd, static_cast<double>(frames) / static_cast<double>(frames_));
    if (share < told_ + kStep) return;
    told_ = share;
    progress_(share);
  }
  void Done() {
    if (progress_) progress_(1.0);
  }

 private:
  const AudioFile::Progress& progress_;
  std::int64_t frames_;
  double told_ = 0.0;
};

}  // namespace

std::int64_t AudioFile::MostFrames(std::uintmax_t bytes, int channels) {
  // Lossy codecs at their lowest rates pack about 16 samples into a byte; this leaves room for
  // near-silent lossless files too. A file packing more still decodes, only without room made
  // for it ahead.
  constexpr std::uintmax_t kMostSamplesPerByte = 64;
  if (channels <= 0) return 0;
  const std::uintmax_t frames = bytes / static_cast<std::uintmax_t>(channels) * kMostSamplesPerByte;
  return static_cast<std::int64_t>(std::min<std::uintmax_t>(frames, std::uintmax_t{1} << 40));
}

std::optional<AudioFormat> AudioFile::Format(const std::filesystem::path& file) {
  const SndfileDecoder in(file);
  const SF_INFO& info = in.info();
  if (!in || info.channels <= 0 || info.samplerate <= 0) return std::nullopt;
  return AudioFormat{info.samplerate, info.channels, info.frames};
}

std::optional<DecodedAudio> AudioFile::Read(const std::filesystem::path& file, std::string* error, bool mixToMono,
                                            std::size_t parts, ReadFailure* failure, const Progress& progress) {
  SndfileDecoder in(file);
  if (!in) {
    Fail(error, file.string() + ": cannot be read as audio (" + in.OpenProblem() + ")");
    return std::nullopt;
  }
  const SF_INFO& info = in.info();
  if (info.channels <= 0 || info.samplerate <= 0) {
    Fail(error, file.string() + ": cannot be read as audio (no channels or no sample rate)");
    return std::nullopt;
  }
  // A header's frame count is a promise, never a size to allocate: memory is made only for
  // what the file's bytes can hold, and grows as decoded frames arrive.
  std::error_code sizeError;
  const std::uintmax_t bytes = std::filesystem::file_size(file, sizeError);
  const std::int64_t holds = sizeError ? 0 : MostFrames(bytes, info.channels);
  DecodedAudio audio;
  audio.sampleRate = info.samplerate;
  audio.channels = mixToMono ? 1 : info.channels;
  audio.promisedFrames = info.frames > 0 && info.frames != SF_COUNT_MAX ? info.frames : 0;
  audio.estimatedLength = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
  if (const auto followed = audio.estimatedLength ? Mp3Frames::Follow(file) : std::nullopt) {
    audio.lastFrameShortBy = followed->shortBy;
    audio.framesByHeaders = followed->audioFrames;
  }
  try {
    // Parts of at least this many seconds: shorter ones would spend their time opening the file.
    constexpr sf_count_t kShortestPart = 5;
    // Parts are written into room made at once for every frame the header promises, so only
    // a promise the file's bytes can keep is taken at its word.
    const bool plausible = info.frames > 0 && info.frames <= holds;
    DecodingShare share(progress, plausible ? info.frames : 0);
    parts = plausible ? std::min<std::size_t>(parts,
                                              static_cast<std::size_t>(info.frames / (kShortestPart * info.samplerate)))
                      : 1;
    const auto decoded = [&share](std::int64_t frames) { share.Decoded(frames); };
    if (parts > 1 && info.seekable &&
        (ParallelDecoding::WithVorbis(file, info, mixToMono, parts, audio, decoded) ||
         ParallelDecoding::WithSndfile(file, info, mixToMono, parts, audio, decoded))) {
      share.Done();
      return audio;
    }
    // From start to end, every frame set aside, room made for as many as the header promises
    // and the file can hold.
    SampleWriter writer(nullptr, 0, info.channels, mixToMono);
    if (info.frames > 0) writer.ExpectBeyond(static_cast<std::size_t>(std::min<std::int64_t>(info.frames, holds)));
    std::int64_t written = 0;
    if (progress)
      writer.OnWritten([&](std::size_t frames) {
        written += static_cast<std::int64_t>(frames);
        share.Decoded(written);
      });
    if (!in.Decode(writer, -1)) {
      Fail(error, file.string() + ": decoding failed (" + in.Problem() + ")");
      if (failure) {
        failure->framesDecoded = static_cast<std::int64_t>(writer.beyond().size()) / audio.channels;
        failure->promisedFrames = audio.promisedFrames;
        failure->sampleRate = info.samplerate;
      }
      return std::nullopt;
    }
    audio.peak = writer.peak();
    audio.samples = writer.TakeBeyond();
    share.Done();
  } catch (const std::bad_alloc&) {
    Fail(error, file.string() + ": not enough memory to decode it");
    if (failure) failure->outOfMemory = true;
    return std::nullopt;
  }
  return audio;
}

bool AudioFile::WriteOgg(const std::filesystem::path& file, const std::vector<float>& interleaved, int sampleRate,
                         int channels, double quality, std::string* error) {
  constexpr std::uint32_t kSerial = 0x52426561;  // "RBea"
  return Write(file, interleaved, sampleRate, channels, SF_FORMAT_OGG | SF_FORMAT_VORBIS, &quality, error) &&
         FixOggSerial(file, kSerial, error);
}

bool AudioFile::WriteWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int sampleRate,
                         int channels, std::string* error) {
  return Write(file, interleaved, sampleRate, channels, SF_FORMAT_WAV | SF_FORMAT_PCM_16, nullptr, error);
}

}  // namespace tools
