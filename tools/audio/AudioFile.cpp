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
#include <optional>
#include <thread>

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

// Appends what `in` decodes, up to `frames` frames (all when negative), to `samples`, the
// channels averaged when `mixToMono`, and raises `peak` to the loudest sample appended. False
// when decoding failed.
bool Decode(SNDFILE* in, int channels, bool mixToMono, sf_count_t frames, std::vector<float>& samples, float& peak) {
  // The frame count in the header can be missing or wrong for some formats: read in blocks
  // until the decoder stops.
  constexpr sf_count_t kBlock = 65536;
  const auto width = static_cast<std::size_t>(channels);
  std::vector<float> block(static_cast<std::size_t>(kBlock) * width);
  for (sf_count_t left = frames; frames < 0 || left > 0;) {
    const sf_count_t got = sf_readf_float(in, block.data(), frames < 0 ? kBlock : std::min(kBlock, left));
    if (got <= 0) break;
    left -= got;
    const auto count = static_cast<std::size_t>(got);
    if (!mixToMono || width == 1) {
      samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count * width));
      for (std::size_t i = 0; i < count * width; ++i) peak = std::max(peak, std::fabs(block[i]));
      continue;
    }
    // Mixed in place: frame i's mix goes where its first channel was, which no later frame reads.
    const float scale = 1.0f / static_cast<float>(width);
    float* mono = block.data();
    if (width == 2) {
      for (std::size_t i = 0; i < count; ++i) mono[i] = (0.0f + block[2 * i] + block[2 * i + 1]) * scale;
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < width; ++c) sum += block[i * width + c];
        mono[i] = sum * scale;
      }
    }
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(mono[i]));
    samples.insert(samples.end(), mono, mono + count);
  }
  return sf_error(in) == SF_ERR_NO_ERROR;
}

// A long file is decoded in parts side by side, each from its own handle sought to its first
// frame (libsndfile seeks to the exact frame); the last part reads on to wherever the decoder
// stops. Nullopt when a part cannot be sought to or falls short of its length: the caller then
// decodes the file from start to end.
std::optional<std::vector<float>> DecodeInParts(const std::filesystem::path& file, const SF_INFO& info, bool mixToMono,
                                                std::size_t parts, float& peak) {
  const sf_count_t frames = info.frames;
  std::vector<std::vector<float>> decoded(parts);
  std::vector<float> peaks(parts, 0.0f);
  std::vector<char> ok(parts, 0);
  std::vector<std::thread> workers;
  for (std::size_t p = 0; p < parts; ++p) {
    workers.emplace_back([&, p] {
      const sf_count_t from = frames * static_cast<sf_count_t>(p) / static_cast<sf_count_t>(parts);
      const sf_count_t to = frames * static_cast<sf_count_t>(p + 1) / static_cast<sf_count_t>(parts);
      SF_INFO partInfo{};
      SndFile in(sf_open(file.c_str(), SFM_READ, &partInfo));
      if (!in || partInfo.channels != info.channels || sf_seek(in.get(), from, SEEK_SET) != from) return;
      const bool last = p + 1 == parts;
      std::vector<float>& samples = decoded[p];
      const auto width = static_cast<std::size_t>(mixToMono ? 1 : info.channels);
      samples.reserve(static_cast<std::size_t>(to - from) * width);
      if (!Decode(in.get(), info.channels, mixToMono, last ? -1 : to - from, samples, peaks[p])) return;
      ok[p] = last || samples.size() == static_cast<std::size_t>(to - from) * width;
    });
  }
  for (auto& worker : workers) worker.join();
  if (std::find(ok.begin(), ok.end(), 0) != ok.end()) return std::nullopt;
  peak = *std::max_element(peaks.begin(), peaks.end());
  std::vector<float> whole;
  std::size_t total = 0;
  for (const auto& part : decoded) total += part.size();
  whole.reserve(total);
  for (const auto& part : decoded) whole.insert(whole.end(), part.begin(), part.end());
  return whole;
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
  SF_INFO info{};
  SndFile in(sf_open(file.c_str(), SFM_READ, &info));
  if (!in) {
    Fail(error, file.string() + ": cannot be read as audio (" + sf_strerror(nullptr) + ")");
    return std::nullopt;
  }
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
  if (parts > 1 && info.seekable) {
    if (auto whole = DecodeInParts(file, info, mixToMono, parts, audio.peak)) {
      audio.samples = std::move(*whole);
      return audio;
    }
  }
  if (known) audio.samples.reserve(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(audio.channels));
  if (!Decode(in.get(), info.channels, mixToMono, -1, audio.samples, audio.peak)) {
    Fail(error, file.string() + ": decoding failed (" + sf_strerror(in.get()) + ")");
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
