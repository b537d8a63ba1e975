#include "tools/audio/AudioFile.h"

#include <sndfile.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <latch>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "tools/audio/SampleWriter.h"
#include "tools/audio/SndfileDecoder.h"
#include "tools/audio/VorbisFile.h"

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
    for (int b = 0; b < 4; ++b) bytes[at + 22 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(crc >> (8 * b));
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
  SndFile out(sf_open(file.c_str(), SFM_WRITE, &info));
  if (!out) return Fail(error, file.string() + ": cannot write: " + sf_strerror(nullptr));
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
      return Fail(error, file.string() + ": write failed: " + sf_strerror(out.get()));
  }
  return true;
}

// `count` zeros, on huge pages where the kernel has them: the memory of a long song is mapped 2 MB
// at a time instead of 4 KB, hundreds of times fewer page faults, and faulting the pages in is
// what zeroing a song's worth of samples mostly costs.
std::vector<float> Zeroed(std::size_t count) {
  std::vector<float> samples;
  samples.reserve(count);
  constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
  const auto first = (reinterpret_cast<std::uintptr_t>(samples.data()) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(samples.data() + count) & ~(kHugePage - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  samples.resize(count);
  return samples;
}

// Several pieces per thread where seeking is cheap (Vorbis, within bytes in memory).
constexpr std::size_t kPiecesPerVorbisPart = 3;

// Decodes a song of `frames` frames in `pieces` pieces on `workers` threads, each piece written
// in place into `audio.samples`: piece p holds frames [frames × p / pieces, frames × (p + 1) /
// pieces), the last reading on to wherever its decoder stops. A worker takes the next piece not
// yet taken, so one slowed down holds back no more than its own piece. `open(worker)` gives the
// worker's decoder (null when it cannot), which seeks to each piece it takes. False when a piece
// failed or fell short of its length.
template <typename Open>
bool DecodeInParts(sf_count_t frames, int channels, bool mixToMono, std::size_t workers, std::size_t pieces,
                   const Open& open, DecodedAudio& audio) {
  const auto width = static_cast<std::size_t>(audio.channels);
  const auto start = [&](std::size_t p) { return frames * static_cast<sf_count_t>(p) / static_cast<sf_count_t>(pieces); };
  std::vector<float> samples;
  std::vector<SampleWriter> writers;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  // The workers open their decoders and seek to their first pieces while the room for the
  // samples is made.
  std::latch roomMade(1);
  std::vector<std::thread> threads;
  for (std::size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      std::size_t p = next++;
      if (p >= pieces) return;
      auto decoder = open(w);
      bool sought = decoder && decoder->Seek(start(p));
      roomMade.wait();
      while (!failed) {
        const bool last = p + 1 == pieces;
        SampleWriter& writer = writers[p];
        if (!sought || !decoder->Decode(writer, last ? -1 : start(p + 1) - start(p)) || (!last && writer.Room() > 0))
          failed = true;
        if ((p = next++) >= pieces) break;
        sought = decoder->Seek(start(p));
      }
    });
  }
  try {
    samples = Zeroed(static_cast<std::size_t>(frames) * width);
    writers.reserve(pieces);
    for (std::size_t p = 0; p < pieces; ++p)
      writers.emplace_back(samples.data() + static_cast<std::size_t>(start(p)) * width,
                           static_cast<std::size_t>(start(p + 1) - start(p)), channels, mixToMono);
  } catch (...) {
    failed = true;
    roomMade.count_down();
    for (auto& thread : threads) thread.join();
    throw;
  }
  roomMade.count_down();
  for (auto& thread : threads) thread.join();
  if (failed) return false;
  for (const SampleWriter& writer : writers) audio.peak = std::max(audio.peak, writer.peak());
  // The last piece may end short of the header's count (an estimate for MP3) or run past it.
  const SampleWriter& last = writers.back();
  samples.resize(samples.size() - last.Room() * width);
  samples.insert(samples.end(), last.beyond().begin(), last.beyond().end());
  audio.samples = std::move(samples);
  return true;
}

// libsndfile's parts, one per thread: each from its own handle sought to its first frame.
bool DecodeInPartsWithSndfile(const std::filesystem::path& file, const SF_INFO& info, bool mixToMono,
                              std::size_t parts, DecodedAudio& audio) {
  const auto open = [&](std::size_t) {
    auto part = std::make_unique<SndfileDecoder>(file);
    return *part && part->info().channels == info.channels ? std::move(part) : nullptr;
  };
  return DecodeInParts(info.frames, info.channels, mixToMono, parts, parts, open, audio);
}

std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  std::vector<unsigned char> bytes(error ? 0 : static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) bytes.clear();
  return bytes;
}

// Ogg Vorbis parts, decoded with libvorbisfile from the file's bytes read once: libsndfile's own
// Vorbis reading copies every sample once more and reads the file again for every part. Only
// a stream of the very format and length libsndfile sees is taken, so both give the same samples.
bool DecodeInPartsWithVorbis(const std::filesystem::path& file, const SF_INFO& info, bool mixToMono,
                             std::size_t parts, DecodedAudio& audio) {
  if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG || (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_VORBIS)
    return false;
  const std::vector<unsigned char> bytes = Bytes(file);
  std::unique_ptr<VorbisFile> first = VorbisFile::Open(bytes);
  if (!first || first->channels() != info.channels || first->sampleRate() != info.samplerate ||
      first->frames() != info.frames)
    return false;
  const auto open = [&](std::size_t worker) { return worker == 0 ? std::move(first) : VorbisFile::Open(bytes); };
  return DecodeInParts(info.frames, info.channels, mixToMono, parts, parts * kPiecesPerVorbisPart, open, audio);
}

}  // namespace

std::optional<AudioFormat> AudioFile::Format(const std::filesystem::path& file) {
  SF_INFO info{};
  const SndFile in(sf_open(file.c_str(), SFM_READ, &info));
  if (!in || info.channels <= 0 || info.samplerate <= 0) return std::nullopt;
  return AudioFormat{info.samplerate, info.channels, info.frames};
}

std::optional<DecodedAudio> AudioFile::Read(const std::filesystem::path& file, std::string* error, bool mixToMono,
                                            std::size_t parts) {
  SndfileDecoder in(file);
  if (!in) {
    Fail(error, file.string() + ": cannot be read as audio (" + sf_strerror(nullptr) + ")");
    return std::nullopt;
  }
  const SF_INFO& info = in.info();
  if (info.channels <= 0 || info.samplerate <= 0) {
    Fail(error, file.string() + ": cannot be read as audio (no channels or no sample rate)");
    return std::nullopt;
  }
  DecodedAudio audio;
  audio.sampleRate = info.samplerate;
  audio.channels = mixToMono ? 1 : info.channels;
  // Parts of at least this many seconds: shorter ones would spend their time opening the file.
  constexpr sf_count_t kShortestPart = 5;
  const bool known = info.frames > 0 && info.frames < (sf_count_t{1} << 32);
  parts = known ? std::min<std::size_t>(parts, static_cast<std::size_t>(info.frames / (kShortestPart * info.samplerate))) : 1;
  // Parts are written into room made at once for every frame the header promises; a header
  // promising more than any codec packs into the file's bytes is not taken at its word.
  constexpr std::uintmax_t kMostSamplesPerByte = 256;
  std::error_code sizeError;
  const std::uintmax_t bytes = std::filesystem::file_size(file, sizeError);
  const bool plausible = !sizeError && static_cast<std::uintmax_t>(info.frames) * static_cast<std::uintmax_t>(info.channels) <=
                                           kMostSamplesPerByte * bytes;
  if (parts > 1 && info.seekable && plausible &&
      (DecodeInPartsWithVorbis(file, info, mixToMono, parts, audio) ||
       DecodeInPartsWithSndfile(file, info, mixToMono, parts, audio)))
    return audio;
  // From start to end, every frame set aside, room made for as many as the header promises.
  SampleWriter writer(nullptr, 0, info.channels, mixToMono);
  if (known) writer.ExpectBeyond(static_cast<std::size_t>(info.frames));
  if (!in.Decode(writer, -1)) {
    Fail(error, file.string() + ": decoding failed (" + in.Problem() + ")");
    return std::nullopt;
  }
  audio.peak = writer.peak();
  audio.samples = writer.TakeBeyond();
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
