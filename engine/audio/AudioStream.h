// A sound file played straight from the disk: decoded and converted to the output's rate a block
// at a time into a ring of a few seconds, ahead of the mixer, so that a song costs the same small
// memory however long it is. The samples are those a whole-file decoding and conversion gives
// (the same decoder, the same resampler at the same quality, fed in order from the file's start).
//
// A read head moved (a seek) to a frame the ring still holds, up to kBehindSeconds back, just
// goes on there. A seek further away starts the decoding over a little before the target, at a
// frame where the input and output sample grids meet, so the target lands on the very output
// frame it always did; the resampler's arithmetic then differs from a run from the start only in
// the last bits of a sample.
//
// Threads: one producer fills the ring (the feeder's thread for a real-time output, the game
// thread for an engine-clocked one; Fill takes a lock of its own, so both may); one consumer,
// the audio device's thread, reads it. The consumer never decodes, allocates, locks or waits:
// until the producer has caught up after a far seek, the stream says it has nothing to read.
#pragma once

#include <sndfile.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

struct soxr;

namespace engine {

class AudioStream {
 public:
  // How much of the song the ring holds, and how much of that stays behind the read head for
  // rewinds; the rest is kept decoded ahead of it.
  static constexpr double kBufferSeconds = 6.0;
  static constexpr double kBehindSeconds = 2.0;

  // The file (already checked to be readable audio) at `outputRate`: `frames` frames of the
  // file's own rate, so llround(frames * outputRate / file rate) at the output's. Null when the
  // file cannot be opened now.
  static std::shared_ptr<AudioStream> Open(const std::filesystem::path& path, std::int64_t frames, int outputRate);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return outputRate_; }
  std::int64_t frames() const { return frames_; }

  // --- producer ---
  // Decodes and converts until the ring is full or the song is all in; false when there was
  // nothing to do.
  bool Fill();

  // --- consumer ---
  // Moves the read head to `frame` (clamped into the song).
  void SeekTo(std::int64_t frame);
  // How many frames from `frame` on can be read now (0 while a far seek is being served).
  std::int64_t Readable(std::int64_t frame) const;
  // The samples of `frame` and of up to `*run - 1` frames after it, which lie together in the
  // ring; `*run` is set to how many do. Only for frames Readable says are there.
  const float* Frames(std::int64_t frame, std::int64_t* run) const;
  // Everything before `frame`, but the last kBehindSeconds, may be dropped to make room.
  void Release(std::int64_t frame);

 private:
  AudioStream(SNDFILE* file, const SF_INFO& info, std::int64_t frames, int outputRate);
  // Producer: the decoder and the resampler set to deliver output frames from `frame` on.
  bool Restart(std::int64_t frame);
  // Producer: moves converted frames into the ring while it has room; false when it has none.
  bool Deliver();
  // Producer: the next block of converted frames into pending_.
  void Convert();
  void DecodeBlock();

  // Fixed at construction.
  SNDFILE* file_;
  int channels_;
  int fileRate_;
  int outputRate_;
  std::int64_t fileFrames_;
  std::int64_t frames_;
  std::int64_t capacity_;  // ring frames
  std::int64_t behind_;    // frames kept behind the read head
  std::vector<float> ring_;

  // Producer state, under fillLock_.
  std::mutex fillLock_;
  soxr* resampler_ = nullptr;
  std::vector<float> input_;    // a decoded block
  std::int64_t inputCount_ = 0, inputUsed_ = 0;
  bool inputEnded_ = false;
  std::vector<float> pending_;  // converted frames not yet in the ring
  std::int64_t pendingCount_ = 0, pendingUsed_ = 0;
  std::int64_t produced_ = 0;   // output frame of the next converted frame
  std::int64_t skipUntil_ = 0;  // converted frames before this are thrown away (a restart's lead-in)
  std::uint64_t served_ = 0;    // the consumer's request being served

  // Shared. The producer publishes [begin_, end_) of generation published_; the consumer asks
  // for a new start with request_ / requestFrame_ and frees room with released_.
  std::atomic<std::uint64_t> published_{0};
  std::atomic<std::int64_t> begin_{0};
  std::atomic<std::int64_t> end_{0};
  std::atomic<std::uint64_t> request_{0};
  std::atomic<std::int64_t> requestFrame_{0};
  std::atomic<std::int64_t> released_{0};

  // Consumer state.
  std::uint64_t requested_ = 0;
};

}  // namespace engine
