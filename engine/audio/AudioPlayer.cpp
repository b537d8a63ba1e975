/*
 * Turns the game's calls into commands for one mixer slot and answers its questions without
 * waiting for the mixer. Each command gets a sequence number; the player stores that number beside
 * the value it asked for. A getter compares it with the `applied` number in the slot's published
 * state: while the mixer is behind, the stored value is the answer, afterwards the mixer's own.
 * Transport and position carry separate numbers, so a seek leaves the play state's answer alone.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/FrequencyAnalyzer.h"
#include "engine/base/Assert.h"

namespace engine {
namespace {

static_assert(Mixer::kHistoryFrames == FrequencyAnalyzer::kWindowSize,
              "a player's spectrum covers its whole output history");

float ClampUnit(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }  // NaN too gives 0

}  // namespace

template <typename Fill>
std::uint64_t AudioPlayer::Send(Mixer::Op op, Fill fill) {
  Mixer::Command command;
  command.op = op;
  command.slot = slot_;
  fill(command);
  return mixer_->Send(std::move(command));
}

std::uint64_t AudioPlayer::Send(Mixer::Op op) {
  return Send(op, [](Mixer::Command&) {});
}

// slot_ is acquired through the member mixer_, as the parameter is already moved from; this relies
// on mixer_ being declared before slot_.
AudioPlayer::AudioPlayer(std::shared_ptr<Mixer> mixer, std::string name)
    : mixer_(std::move(mixer)), name_(std::move(name)), slot_(mixer_->AcquireSlot()) {
  addedAt_ = Send(Mixer::Op::Add);
  // Both start at the Add's number, so state published before it cannot pass for this player's.
  transportAt_ = positionAt_ = addedAt_;
}

AudioPlayer::~AudioPlayer() {
  // Remove goes out while the slot is still ours; released first, the slot could be taken by
  // another player before the Remove was queued.
  Send(Mixer::Op::Remove);
  mixer_->ReleaseSlot(slot_);
}

Mixer::Transport AudioPlayer::Transport() const {
  const Mixer::PlayerState state = mixer_->ReadPlayer(slot_);
  // If Pause was sent as command 7 and the mixer has applied 6, this gives the stored Paused; from
  // 7 on, the mixer's state counts.
  return state.applied >= transportAt_ ? state.transport : transport_;
}

bool AudioPlayer::IsPlaying() const { return Transport() == Mixer::Transport::Playing; }
bool AudioPlayer::IsPaused() const { return Transport() == Mixer::Transport::Paused; }

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
  ++moves_;
  // A streamed clip leaves the old stream in place here, so that StreamOf can compare and reuse
  // it.
  if (!clip || !clip->streamed()) streamSource_ = stream_ = nullptr;  // the old song's stream goes with it
  clip_ = clip;
  transport_ = Mixer::Transport::Stopped;
  position_ = 0.0;
  transportAt_ = positionAt_ = Send(Mixer::Op::SetClip, [&](Mixer::Command& c) {
    if (clip) c.clip = clip->streamed() ? StreamOf(clip) : mixer_->Prepare(clip);
    // Moved last, since the line before still reads clip.
    c.source = std::move(clip);
  });
}

std::shared_ptr<const AudioClip> AudioPlayer::StreamOf(const std::shared_ptr<const AudioClip>& clip) {
  // A changed output rate also needs a new stream, and a null stream_ from an earlier attempt is
  // tried again.
  if (clip != streamSource_ || !stream_ || stream_->sampleRate() != mixer_->OutputRate()) {
    streamSource_ = clip;
    stream_ = mixer_->OpenStream(clip);
  }
  return stream_;
}

void AudioPlayer::Play() {
  const Mixer::Transport now = Transport();
  if (now == Mixer::Transport::Playing) return;
  ++moves_;
  const std::uint64_t at = Send(Mixer::Op::Play);
  if (clip_ && Position() >= clip_->length()) {
    position_ = 0.0;
    // Position answers 0 from here until the mixer has applied this Play.
    positionAt_ = at;
  }
  transport_ = Mixer::Transport::Playing;
  transportAt_ = at;
}

void AudioPlayer::Pause() {
  if (Transport() != Mixer::Transport::Playing) return;
  ++moves_;
  transport_ = Mixer::Transport::Paused;
  transportAt_ = Send(Mixer::Op::Pause);
}

void AudioPlayer::Resume() {
  if (Transport() != Mixer::Transport::Paused) return;
  ++moves_;
  transport_ = Mixer::Transport::Playing;
  transportAt_ = Send(Mixer::Op::Resume);
}

void AudioPlayer::Stop() {
  ++moves_;
  transport_ = Mixer::Transport::Stopped;
  position_ = 0.0;
  transportAt_ = positionAt_ = Send(Mixer::Op::Stop);
}

double AudioPlayer::Position() const {
  const Mixer::PlayerState state = mixer_->ReadPlayer(slot_);
  // A playing song reaches this player's ears that much after the speaker (their calibration).
  const double heardLater = IsPlaying() ? mixer_->HeardOffsetSeconds() : 0.0;
  // The pending target is in song time too, so a playing player's heard offset is taken off it,
  // but not below 0.
  if (state.applied < positionAt_) return std::max(0.0, position_ - heardLater);
  // On a real-time output, a mixed position of 5.00 s with an offset of 0.02 s and a lag of 0.05 s
  // is heard at 4.93 s.
  double position = state.position - heardLater;
  if (mixer_->RealTime()) {
    // The heard clock: what plays now left the mixer that long before the end of its last block.
    position -=
        state.transport == Mixer::Transport::Playing ? mixer_->HeardLagSeconds(state) : mixer_->LatencySeconds();
  }
  const double length = clip_ ? clip_->length() : 0.0;
  // The subtractions can reach back across the loop point: in a 10 s loop, -0.2 becomes 9.8, and
  // 10.3 becomes 0.3. Without looping, the clamp below gives 0 and 10.
  if (loop_ && length > 0.0 && (position < 0.0 || position >= length)) {
    position = std::fmod(position, length);
    if (position < 0.0) position += length;
  }
  return std::clamp(position, 0.0, length);
}

double AudioPlayer::MixedPosition() const {
  const Mixer::PlayerState state = mixer_->ReadPlayer(slot_);
  return state.applied < positionAt_ ? position_ : state.position;
}

void AudioPlayer::SetPosition(double seconds) {
  ++moves_;
  const double length = clip_ ? clip_->length() : 0.0;
  // NaN and infinities become 0, which std::clamp alone would not do for NaN; 12 s in a 10 s clip
  // becomes 10, and without a clip the result is 0.
  position_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, length);
  positionAt_ = Send(Mixer::Op::Seek, [&](Mixer::Command& c) { c.seconds = position_; });
}

void AudioPlayer::SetVolume(float volume) {
  volume_ = volume;
  Send(Mixer::Op::SetVolume, [&](Mixer::Command& c) { c.gain = ClampUnit(volume); });
}

void AudioPlayer::SetLoop(bool loop) {
  loop_ = loop;
  Send(Mixer::Op::SetLoop, [&](Mixer::Command& c) { c.flag = loop; });
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || clip->empty()) return;
  Send(Mixer::Op::OneShot, [&](Mixer::Command& c) {
    c.gain = ClampUnit(volumeScale);
    c.clip = mixer_->Prepare(clip);
    c.source = std::move(clip);
  });
}

void AudioPlayer::PlayOneShotAt(std::shared_ptr<const AudioClip> clip, const AudioPlayer& clock, double clockPosition,
                                float volumeScale) {
  if (!clip || clip->empty()) return;
  // A slot number means something only within its own mixer, so a clock on another one cannot be
  // waited for.
  const bool waits = clock.mixer_ == mixer_ && std::isfinite(clockPosition) && clock.IsPlaying();
  Send(Mixer::Op::OneShot, [&](Mixer::Command& c) {
    c.gain = ClampUnit(volumeScale);
    c.clip = mixer_->Prepare(clip);
    c.source = std::move(clip);
    // With clockSlot left at its default, the command equals PlayOneShot's and starts at once.
    if (!waits) return;
    c.clockSlot = clock.slot_;
    c.seconds = clockPosition;
  });
}

void AudioPlayer::GetSpectrumData(std::span<float> out, int channel) {
  RB_ASSERT(out.size() >= static_cast<std::size_t>(FrequencyAnalyzer::kBins),
            "GetSpectrumData needs room for 512 bins");
  RB_ASSERT(channel == 0 || channel == 1, "GetSpectrumData: channel is 0 (left) or 1 (right)");
  if (!spectrum_) {
    spectrum_ = std::make_unique<FrequencyAnalyzer>();
    history_.resize(static_cast<std::size_t>(FrequencyAnalyzer::kWindowSize));
  }
  // Until our Add is applied, the slot's history is not this player's, so silence is reported
  // instead.
  if (mixer_->ReadPlayer(slot_).applied < addedAt_) {
    std::fill(out.begin(), out.begin() + FrequencyAnalyzer::kBins, 0.0f);  // the device has not started us yet
    return;
  }
  mixer_->ReadHistory(slot_, channel, history_);
  spectrum_->Compute(history_, out);
}

}  // namespace engine
