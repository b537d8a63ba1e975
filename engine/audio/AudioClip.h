// A sound for the mixer: either decoded once into memory (interleaved float samples at the
// clip's own sample rate), or streamed from its file (Open: only the format and the length are
// known up front; each player of it reads the file through an AudioStream of its own).
// Immutable after creation, so the game thread and the audio device's thread may read one
// clip at the same time; it is always held by std::shared_ptr<const AudioClip>. For playing,
// AtRate gives the samples of a clip in memory converted to the output's rate, made once and kept
// with the clip; OpenStream gives a streamed clip's samples at the output's rate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioStream;

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  // The sample rates a file may have (Hz): outside them converting to the output's rate would
  // ask for absurd amounts of memory, or make a sound nobody hears. Files at other rates are
  // refused as unreadable.
  static constexpr int kLowestRate = 8000;
  static constexpr int kHighestRate = 384000;

  // Decodes WAV, OGG, FLAC, MP3 (whatever libsndfile reads). A missing, unreadable, empty or
  // truncated file logs one "AUDIO:" warning and gives an empty clip that plays silence.
  static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
  // The same checks, but nothing is decoded (an MP3's length is counted by decoding it once,
  // since its header only estimates it): the clip is streamed from the file when played.
  static std::shared_ptr<const AudioClip> Open(const std::filesystem::path& path);
  // Whether Load would find audio in the file, from its header alone (nothing is decoded, so a
  // file damaged past its header still passes); false with the reason in `problem`.
  static bool Readable(const std::filesystem::path& path, std::string* problem = nullptr);
  // For tests and sounds the game generates; `interleaved` holds frames * channels samples.
  static std::shared_ptr<const AudioClip> FromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                                      std::string name);
  // No audio at all (what a bad file gives).
  static std::shared_ptr<const AudioClip> Empty(std::string name);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::int64_t frames() const { return frames_; }
  bool empty() const { return frames_ == 0; }
  // Seconds: frames / sampleRate.
  double length() const { return static_cast<double>(frames_) / sampleRate_; }
  // A clip in memory's samples (a streamed clip has none here).
  float sample(std::int64_t frame, int channel) const {
    return samples_[static_cast<std::size_t>(frame * channels_ + channel)];
  }
  std::span<const float> interleaved() const { return samples_; }

  // Whether the samples come from the file as it plays, not from memory.
  bool streamed() const { return !file_.empty(); }
  // A streamed clip's samples at `rate`, through a new stream of its own: a clip whose stream()
  // the mixer reads. Null for a clip in memory or one made by OpenStream, or when the file
  // cannot be opened now.
  std::shared_ptr<const AudioClip> OpenStream(int rate) const;
  // The stream a clip made by OpenStream reads; null for every other clip.
  AudioStream* stream() const { return stream_.get(); }
  const std::shared_ptr<AudioStream>& sharedStream() const { return stream_; }

  // This clip at `rate`: itself when it already is at that rate, else a converted copy (same
  // name and channels, llround(frames * rate / sampleRate) frames), converted the first time it
  // is asked for and kept while this clip lives, for the rate asked for last. Game thread only.
  std::shared_ptr<const AudioClip> AtRate(int rate) const;
  // Whether AtRate(rate) would answer at once, without converting.
  bool IsReadyAt(int rate) const { return rate == sampleRate_ || (converted_ && converted_->sampleRate() == rate); }
  // How many times AtRate has converted this clip so far.
  int conversions() const { return conversions_; }

 private:
  AudioClip(std::vector<float> interleaved, int channels, int sampleRate, std::string name);
  // A streamed clip: its file, or a stream of it.
  AudioClip(std::filesystem::path file, std::shared_ptr<AudioStream> stream, int channels, int sampleRate,
            std::int64_t frames, std::string name);

  std::vector<float> samples_;
  std::filesystem::path file_;            // streamed clips
  std::shared_ptr<AudioStream> stream_;  // OpenStream's clips
  mutable std::shared_ptr<const AudioClip> converted_;  // AtRate's last answer
  mutable int conversions_ = 0;
  int channels_;
  int sampleRate_;
  std::int64_t frames_;
  std::string name_;
};

}  // namespace engine
