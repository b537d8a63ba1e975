// A sound decoded once into memory: interleaved float samples at the clip's own sample rate.
// Immutable after creation, so the game thread and the audio device's thread may read one
// clip at the same time; it is always held by std::shared_ptr<const AudioClip>. For playing,
// AtRate gives its samples converted to the output's rate, made once and kept with the clip.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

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
  float sample(std::int64_t frame, int channel) const { return samples_[static_cast<std::size_t>(frame * channels_ + channel)]; }
  std::span<const float> interleaved() const { return samples_; }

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

  std::vector<float> samples_;
  mutable std::shared_ptr<const AudioClip> converted_;  // AtRate's last answer
  mutable int conversions_ = 0;
  int channels_;
  int sampleRate_;
  std::int64_t frames_;
  std::string name_;
};

}  // namespace engine
