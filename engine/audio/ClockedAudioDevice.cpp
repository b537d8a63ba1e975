/*
 * Turns elapsed engine time into blocks of mixed audio, handing each to Consume before the next
 * one overwrites the buffer; Advance does nothing until Start has set the mixer.
 */
#include "engine/audio/ClockedAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/base/Assert.h"

namespace engine {
namespace {
constexpr std::int64_t kChunkFrames = 4096;
}

ClockedAudioDevice::ClockedAudioDevice(int sampleRate)
    : sampleRate_(sampleRate), buffer_(static_cast<std::size_t>(2 * kChunkFrames)) {
  RB_ASSERT(sampleRate > 0, "an audio device needs a sample rate > 0");
}

bool ClockedAudioDevice::Start(Mixer& mixer) {
  mixer_ = &mixer;
  elapsed_ = 0.0;
  rendered_ = 0;
  return true;
}

void ClockedAudioDevice::Stop() { mixer_ = nullptr; }

void ClockedAudioDevice::Advance(double realSeconds) {
  if (!mixer_ || !(realSeconds > 0.0) || !std::isfinite(realSeconds)) return;
  elapsed_ += realSeconds;
  // Rounded from the total, so errors do not add up: at 48000 Hz, steps of 1/144 s render 333, 334
  // and 333 frames.
  const std::int64_t due = std::llround(elapsed_ * sampleRate_);
  while (rendered_ < due) {
    const auto frames = static_cast<int>(std::min(kChunkFrames, due - rendered_));
    mixer_->FeedStreams();
    mixer_->Render(buffer_.data(), frames);
    Consume(std::span<const float>(buffer_.data(), static_cast<std::size_t>(2 * frames)));
    rendered_ += frames;
  }
}

}  // namespace engine
