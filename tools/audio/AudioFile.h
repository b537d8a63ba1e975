// Whole audio files in and out through libsndfile, the library the game plays with, so analysis
// times and playback positions agree. A long Ogg Vorbis song is decoded in parts with
// libvorbisfile instead, into the very samples libsndfile gives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, channels × frames
  float peak = 0.0f;           // the loudest sample's magnitude
  // The frames the file's header promised (0 when it does not say), and whether that count is
  // only an estimate (MP3's, from the bit rate): a file decoding to fewer is cut off.
  std::int64_t promisedFrames = 0;
  bool estimatedLength = false;
  // MP3: the bytes its last frame lacks, by that frame's own header; more than 0 for a file that
  // stops partway through a frame, cut off even where no header gave the whole length.
  std::int64_t lastFrameShortBy = 0;
  // MP3: the audio frames its MPEG frames hold by their headers, 0 when they cannot be followed.
  std::int64_t framesByHeaders = 0;

  std::int64_t Frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

// What a file's header says of its audio.
struct AudioFormat {
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0;  // an estimate for some formats (MP3's, from the bit rate)
};

// Why a file could not be read, for a caller that words it for a player.
struct ReadFailure {
  bool outOfMemory = false;
  // When decoding stopped on damaged data: the frames decoded before it, of those the header
  // promised (0 when it does not say), at this rate. A file cut off mostly ends this way.
  std::int64_t framesDecoded = 0;
  std::int64_t promisedFrames = 0;
  int sampleRate = 0;
};

class AudioFile {
 public:
  // The file's format, without decoding it; nullopt when it cannot be read as audio.
  static std::optional<AudioFormat> Format(const std::filesystem::path& file);

  // The most frames a file of `bytes` bytes in `channels` channels is believed to hold: a
  // header promising more is not given room ahead.
  static std::int64_t MostFrames(std::uintmax_t bytes, int channels);

  // Hears how far a decoding has come: the share of the frames the header promises decoded so
  // far, 0..1, rising, reaching 1 only once the whole file is decoded. Called on Read's own
  // thread, when the share has risen by at least a hundredth (decoding from start to end) or
  // about every 50 ms (decoding in parts); a header without a believable length gives only the
  // 1 at the end. It may throw to stop the decoding: the exception leaves Read.
  using Progress = std::function<void(double done)>;

  // The decoded file, or nullopt with `error` saying why it could not be read (running out of
  // memory among the reasons: nothing is thrown). With
  // `mixToMono` the channels are averaged while decoding (one channel comes back), which
  // halves the memory a long stereo file needs. A long file that can seek is decoded in up to
  // `parts` parts side by side (none shorter than 5 s), each written in place.
  static std::optional<DecodedAudio> Read(const std::filesystem::path& file, std::string* error, bool mixToMono = false,
                                          std::size_t parts = 1, ReadFailure* failure = nullptr,
                                          const Progress& progress = {});

  // OGG Vorbis at `quality` 0 (smallest) .. 1 (best). The same samples give the same bytes.
  static bool WriteOgg(const std::filesystem::path& file, const std::vector<float>& interleaved, int sampleRate,
                       int channels, double quality, std::string* error);
  // 16-bit PCM WAV.
  static bool WriteWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int sampleRate,
                       int channels, std::string* error);
};

}  // namespace tools
