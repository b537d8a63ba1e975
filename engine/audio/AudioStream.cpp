#include "engine/audio/AudioStream.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/base/Assert.h"
#include "engine/audio/SndfileProblem.h"

namespace engine {
namespace {

// Frames decoded at a time, and converted frames made at a time.
constexpr std::int64_t kDecodeFrames = 4096;
constexpr std::int64_t kPendingFrames = 8192;
// A restart begins the conversion this long before its target, so the resampler's filter is
// full of the song, not of the silence before its start, by the time the target comes.
constexpr double kLeadSeconds = 0.25;

}  // namespace

std::shared_ptr<AudioStream> AudioStream::Open(const std::filesystem::path& path, std::int64_t frames, int outputRate) {
  RB_ASSERT(outputRate > 0 && frames >= 0, "AudioStream needs an output rate > 0");
  SF_INFO info{};
  SNDFILE* file = SndfileProblem::Open(path, SFM_READ, &info, nullptr);
  if (!file) return nullptr;
  if (info.channels <= 0 || info.samplerate <= 0) {
    sf_close(file);
    return nullptr;
  }
  return std::shared_ptr<AudioStream>(new AudioStream(file, info, frames, outputRate));
}

AudioStream::AudioStream(SNDFILE* file, const SF_INFO& info, std::int64_t frames, int outputRate)
    : file_(file),
      channels_(info.channels),
      fileRate_(info.samplerate),
      outputRate_(outputRate),
      fileFrames_(frames),
      frames_(outputRate == info.samplerate
                  ? frames
                  : std::llround(static_cast<double>(frames) * outputRate / static_cast<double>(info.samplerate))),
      capacity_(static_cast<std::int64_t>(std::ceil(kBufferSeconds * outputRate))),
      behind_(static_cast<std::int64_t>(kBehindSeconds * outputRate)),
      ring_(static_cast<std::size_t>(capacity_ * channels_)),
      input_(static_cast<std::size_t>(kDecodeFrames * channels_)),
      pending_(static_cast<std::size_t>(kPendingFrames * channels_)) {
  Restart(0);
}

AudioStream::~AudioStream() {
  if (resampler_) soxr_delete(resampler_);
  sf_close(file_);
}

// ---------------------------------------------------------------- producer

bool AudioStream::Restart(std::int64_t frame) {
  inputCount_ = inputUsed_ = pendingCount_ = pendingUsed_ = 0;
  inputEnded_ = false;
  skipUntil_ = frame;
  std::int64_t from = frame;  // in the file's frames
  if (fileRate_ == outputRate_) {
    produced_ = frame;
  } else {
    // The input and output grids meet every `inStep` input frames, `outStep` output frames: a
    // conversion started on such a frame puts every output frame on the grid of one started at 0.
    const std::int64_t common = std::gcd(fileRate_, outputRate_);
    const std::int64_t inStep = fileRate_ / common, outStep = outputRate_ / common;
    const auto lead = static_cast<std::int64_t>(kLeadSeconds * outputRate_);
    const std::int64_t steps = std::max<std::int64_t>(0, frame - lead) / outStep;
    produced_ = steps * outStep;
    from = steps * inStep;
    if (resampler_) soxr_delete(resampler_);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t problem = nullptr;
    resampler_ =
        soxr_create(fileRate_, outputRate_, static_cast<unsigned>(channels_), &problem, &io, &quality, &runtime);
    RB_ASSERT(!problem && resampler_, std::string("resampler not made: ") + (problem ? problem : ""));
  }
  if (from >= fileFrames_ || sf_seek(file_, from, SEEK_SET) != from) {
    inputEnded_ = true;  // past the end, or a file that will not seek: the rest is silence
    return false;
  }
  return true;
}

void AudioStream::DecodeBlock() {
  // Whole blocks only, the file's end filled out with silence: a block of another size would make
  // the resampler allocate.
  const sf_count_t got = inputEnded_ ? 0 : sf_readf_float(file_, input_.data(), kDecodeFrames);
  const std::int64_t decoded = got > 0 ? got : 0;
  std::fill(input_.begin() + decoded * channels_, input_.end(), 0.0f);
  if (decoded < kDecodeFrames) inputEnded_ = true;
  inputCount_ = kDecodeFrames;
  inputUsed_ = 0;
}

void AudioStream::Convert() {
  pendingUsed_ = pendingCount_ = 0;
  if (!resampler_) {
    if (!inputEnded_) {
      const sf_count_t got = sf_readf_float(file_, pending_.data(), kPendingFrames);
      pendingCount_ = got > 0 ? got : 0;
      if (got <= 0) inputEnded_ = true;
    }
  } else {
    // Past the file's end the resampler is fed silence rather than told to flush: the same
    // samples come out, and flushing would make it allocate.
    if (inputUsed_ == inputCount_) DecodeBlock();
    std::size_t used = 0, made = 0;
    const soxr_error_t problem = soxr_process(resampler_, input_.data() + inputUsed_ * channels_,
                                              static_cast<std::size_t>(inputCount_ - inputUsed_), &used,
                                              pending_.data(), static_cast<std::size_t>(kPendingFrames), &made);
    RB_ASSERT(!problem, std::string("resampling failed: ") + (problem ? problem : ""));
    inputUsed_ += static_cast<std::int64_t>(used);
    pendingCount_ = static_cast<std::int64_t>(made);
    return;
  }
  if (pendingCount_ > 0 || !inputEnded_) return;
  // All the file had is out: a file shorter than its header said ends in silence.
  pendingCount_ = std::min(kPendingFrames, std::max<std::int64_t>(0, frames_ - produced_));
  std::fill(pending_.begin(), pending_.begin() + pendingCount_ * channels_, 0.0f);
}

bool AudioStream::Deliver() {
  while (pendingUsed_ < pendingCount_) {
    const std::int64_t waiting = pendingCount_ - pendingUsed_;
    if (produced_ < skipUntil_) {
      const std::int64_t skipped = std::min(waiting, skipUntil_ - produced_);
      pendingUsed_ += skipped;
      produced_ += skipped;
      continue;
    }
    const std::int64_t end = end_.load(std::memory_order_relaxed);
    if (end >= frames_) {
      pendingUsed_ = pendingCount_;  // what the resampler gives past the song's length
      break;
    }
    const std::int64_t room = released_.load(std::memory_order_acquire) + capacity_ - end;
    if (room <= 0) return false;
    const std::int64_t slot = end % capacity_;
    const std::int64_t count = std::min({waiting, room, frames_ - end, capacity_ - slot});
    const float* from = pending_.data() + pendingUsed_ * channels_;
    std::copy(from, from + count * channels_, ring_.data() + slot * channels_);
    pendingUsed_ += count;
    produced_ += count;
    end_.store(end + count, std::memory_order_release);
  }
  return true;
}

bool AudioStream::Fill() {
  const std::lock_guard<std::mutex> lock(fillLock_);
  const std::uint64_t request = request_.load(std::memory_order_acquire);
  bool worked = false;
  if (request != served_) {
    const std::int64_t frame = requestFrame_.load(std::memory_order_relaxed);
    Restart(frame);
    served_ = request;
    begin_.store(frame, std::memory_order_relaxed);
    end_.store(frame, std::memory_order_relaxed);
    published_.store(request, std::memory_order_release);
    worked = true;
  }
  for (;;) {
    if (!Deliver()) return worked;  // the ring is full
    if (end_.load(std::memory_order_relaxed) >= frames_) return worked;
    Convert();
    worked = true;
  }
}

// ---------------------------------------------------------------- consumer

void AudioStream::SeekTo(std::int64_t frame) {
  frame = std::clamp<std::int64_t>(frame, 0, frames_);
  if (published_.load(std::memory_order_acquire) == requested_) {
    const std::int64_t from =
        std::max(begin_.load(std::memory_order_relaxed), released_.load(std::memory_order_relaxed));
    if (frame >= from && frame <= end_.load(std::memory_order_acquire)) return;  // the ring has it
  }
  requestFrame_.store(frame, std::memory_order_relaxed);
  released_.store(frame, std::memory_order_relaxed);
  request_.store(++requested_, std::memory_order_release);
}

std::int64_t AudioStream::Readable(std::int64_t frame) const {
  if (published_.load(std::memory_order_acquire) != requested_) return 0;
  return std::max<std::int64_t>(0, end_.load(std::memory_order_acquire) - frame);
}

const float* AudioStream::Frames(std::int64_t frame, std::int64_t* run) const {
  const std::int64_t slot = frame % capacity_;
  *run = std::min(*run, capacity_ - slot);
  return ring_.data() + slot * channels_;
}

void AudioStream::Release(std::int64_t frame) {
  const std::int64_t keep = frame - behind_;
  if (keep > released_.load(std::memory_order_relaxed)) released_.store(keep, std::memory_order_release);
}

}  // namespace engine
