/*
 * Mixes the players' music and one-shot effects into one stereo output that the device asks for
 * block by block. The game thread sends commands through a queue, backed by a backlog when it is
 * full, and rendering applies them to the tracks. Positions and recent samples come back through
 * published slots, which readers read again when a write got in between, and used clips come back
 * through a second queue to be freed on the game thread. SetOutputRate, HoldHeardPositions and
 * ContinueHeardPositions work on the tracks directly, so no device may be rendering during them.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Assert.h"

namespace engine {
namespace {

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<float>::is_always_lock_free &&
                  std::atomic<std::uint64_t>::is_always_lock_free,
              "the mixer publishes through atomics that must not take a lock");

}  // namespace

double Mixer::MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The limiter is built before the assertion in the body runs, so it is given at least 1 and a bad
// rate is reported by the mixer's own message.
Mixer::Mixer(int outputRate) : outputRate_(outputRate), limiter_(std::max(outputRate, 1)) {
  RB_ASSERT(outputRate > 0, "Mixer needs an output rate > 0");
  freeSlots_.reserve(kMaxPlayers);
  // Pushed from the highest down, so that slot 0 is at the back and is handed out first.
  for (int slot = kMaxPlayers - 1; slot >= 0; --slot) freeSlots_.push_back(slot);
}

Mixer::~Mixer() = default;

// ---------------------------------------------------------------- game thread

std::shared_ptr<const AudioClip> Mixer::Prepare(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return nullptr;
  if (clip->streamed()) return OpenStream(clip);
  // Compares owners, not addresses, so it also works for clips that have expired: two pointers
  // share an owner when neither is ordered before the other.
  const auto same = [&](const std::weak_ptr<const AudioClip>& known) {
    return !known.owner_before(clip) && !clip.owner_before(known);
  };
  if (std::none_of(prepared_.begin(), prepared_.end(), same)) {
    std::erase_if(prepared_, [](const auto& known) { return known.expired(); });
    prepared_.push_back(clip);
  }
  return clip->AtRate(outputRate_);
}

std::shared_ptr<const AudioClip> Mixer::OpenStream(const std::shared_ptr<const AudioClip>& streamed) {
  auto clip = streamed->OpenStream(outputRate_);
  if (!clip) return AudioClip::Empty(streamed->name());
  // The feeder holds the stream weakly; it is filled for as long as something else, such as the
  // clip returned here, keeps it alive.
  feeder_.Add(clip->sharedStream());
  return clip;
}

void Mixer::ConvertPrepared(int rate) {
  std::erase_if(prepared_, [](const auto& known) { return known.expired(); });
  for (const auto& known : prepared_)
    if (auto clip = known.lock()) clip->AtRate(rate);
}

void Mixer::SetOutputRate(int rate) {
  RB_ASSERT(rate > 0, "Mixer needs an output rate > 0");
  // Commands still queued may carry clips made for the old rate. Applied now, they become voices
  // that the conversion below covers.
  ApplyQueued();
  ConvertPrepared(rate);
  // Set before the voices are converted, because OpenStream opens at this rate.
  outputRate_ = rate;
  auto convert = [&](Voice& voice) {
    if (!voice.source) return;
    if (voice.clip && voice.clip->stream() && voice.clip->sampleRate() == rate) return;  // its stream goes on
    // Taken while the voice still has its old clip, whose rate the position is counted in. Frame
    // 100 at 44100 Hz becomes 108.84 at 48000 Hz: frame 108 and a fraction of 0.84.
    const double seconds = PositionSeconds(voice);
    voice.clip = voice.source->streamed() ? OpenStream(voice.source) : voice.source->AtRate(rate);
    const double frames = seconds * rate;
    const auto frame = static_cast<std::int64_t>(std::floor(frames));
    MoveTo(voice, frame, frames - static_cast<double>(frame));
  };
  for (auto& track : tracks_) convert(track.music);
  for (auto& shot : oneShots_) convert(shot.voice);
  limiter_.SetSampleRate(rate);
}

// Does the device thread's share of the work on the game thread, so the device must be stopped.
// Each round first empties the released queue, without which ApplyCommands might have no room to
// go on, and moves the backlog up; it ends when both backlog and queue are empty.
void Mixer::ApplyQueued() {
  for (;;) {
    CollectReleased();
    if (backlog_.empty() && commands_.FreeSlots() == commands_.Capacity()) return;
    ApplyCommands();
  }
}

int Mixer::AcquireSlot() {
  RB_ASSERT(!freeSlots_.empty(), "too many audio players alive at once");
  const int slot = freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

// The slot may be handed out again at once. Commands keep their order, so a Remove sent before
// this is applied before the next player's Add.
void Mixer::ReleaseSlot(int slot) {
  RB_ASSERT(slot >= 0 && slot < kMaxPlayers, "bad audio player slot");
  freeSlots_.push_back(slot);
}

std::uint64_t Mixer::Send(Command command) {
  // The number is returned so that a caller can compare it with PlayerState::applied and tell
  // whether a published state already reflects this command.
  command.sequence = ++nextSequence_;
  const std::uint64_t sequence = command.sequence;
  // While older commands wait in the backlog a new one has to go behind them, even if the queue
  // has room again; otherwise a Stop could overtake an earlier Play.
  if (!backlog_.empty() || !commands_.TryPush(std::move(command))) {
    // A full queue leaves the command untouched (see SpscQueue::TryPush).
    // NOLINTNEXTLINE(bugprone-use-after-move)
    backlog_.push_back(std::move(command));
    FlushBacklog();
  }
  return sequence;
}

void Mixer::FlushBacklog() {
  while (!backlog_.empty() && commands_.TryPush(std::move(backlog_.front()))) backlog_.pop_front();
}

Mixer::PlayerState Mixer::ReadPlayer(int slot) const {
  const Published& p = published_[static_cast<std::size_t>(slot)];
  PlayerState state;
  // Repeats until no write came in between, so that all fields belong to the same block: a
  // position paired with another block's frame count would give a wrong heard time.
  for (;;) {
    const std::uint64_t ticket = p.stateLock.BeginRead();
    state.position = p.position.load(std::memory_order_relaxed);
    state.renderedAt = p.renderedAt.load(std::memory_order_relaxed);
    state.blockSeconds = p.blockSeconds.load(std::memory_order_relaxed);
    state.renderedFrames = p.renderedFrames.load(std::memory_order_relaxed);
    state.applied = p.applied.load(std::memory_order_relaxed);
    state.transport = p.transport.load(std::memory_order_relaxed);
    if (p.stateLock.Validate(ticket)) return state;
  }
}

void Mixer::ReadHistory(int slot, int channel, std::span<float> out) const {
  RB_ASSERT(out.size() >= static_cast<std::size_t>(kHistoryFrames), "history buffer too small");
  RB_ASSERT(channel == 0 || channel == 1, "the mixer's output has two channels");
  const Published& p = published_[static_cast<std::size_t>(slot)];
  const auto* ring = p.history.data() + channel * kHistoryFrames;
  for (;;) {
    const std::uint64_t ticket = p.historyLock.BeginRead();
    const std::uint64_t end = p.historyWritten.load(std::memory_order_relaxed);
    // The next place to be written holds the oldest sample. In a ring of 4 with 6 samples written,
    // reading starts at 6 % 4 = 2 and goes 2, 3, 0, 1, which is oldest to newest.
    for (int i = 0; i < kHistoryFrames; ++i)
      out[static_cast<std::size_t>(i)] =
          ring[(end + static_cast<std::uint64_t>(i)) % kHistoryFrames].load(std::memory_order_relaxed);
    if (p.historyLock.Validate(ticket)) return;
  }
}

void Mixer::CollectReleased() {
  FlushBacklog();
  // The last reference to a clip may go here, which puts the cost of freeing it on the game thread
  // and not on rendering.
  std::shared_ptr<const AudioClip> clip;
  while (released_.TryPop(clip)) clip.reset();
}

void Mixer::HoldHeardPositions(double stoppedAt) {
  ApplyQueued();  // what the game asked for last counts
  heldAt_ = stoppedAt;
  for (int slot = 0; slot < kMaxPlayers; ++slot) {
    Track& track = tracks_[static_cast<std::size_t>(slot)];
    if (!track.active) continue;
    track.heard = PositionSeconds(track.music);
    if (!realTime_) continue;
    // A playing track is behind by the frames rendered but not yet heard: at 10.0 s with 2400 such
    // frames at 48000 Hz it was heard at 9.95 s. Other tracks lose the plain latency, which
    // ContinueHeardPositions adds back, so with an unchanged latency a paused song stays where it
    // is.
    track.heard -= track.transport == Transport::Playing ? HeardLagSeconds(ReadPlayer(slot)) : latencySeconds_;
  }
}

void Mixer::ContinueHeardPositions(double startingAt) {
  for (auto& track : tracks_) {
    if (!track.active || !track.music.clip || track.transport == Transport::Stopped) continue;
    double position = track.heard;
    if (realTime_) {
      // Only a playing song moves on during the gap. Heard at 9.95 s, with 0.3 s of reopening and
      // a latency of 0.04 s, it is set to 10.29 s, since its first sample is heard that much after
      // the start.
      if (track.transport == Transport::Playing) position += std::max(0.0, startingAt - heldAt_);
      position += latencySeconds_;
    }
    Seek(track.music, position);
  }
  // Counted afresh to match the new device's HeardFrames. Publishing with no frames rendered lets
  // players read the new positions before the first block.
  deviceFrames_ = 0;
  Publish(startingAt, 0);
}

void Mixer::SetDevice(const AudioDevice* device) {
  device_ = device;
  latencySeconds_ = device ? device->LatencySeconds() : 0.0;
  realTime_ = device && device->IsRealTime();
  if (realTime_) feeder_.StartThread();
}

double Mixer::HeardLagSeconds(const PlayerState& state) const {
  if (!realTime_ || !device_) return 0.0;
  return std::max(0.0, (state.renderedFrames - device_->HeardFrames()) / outputRate_);
}

// ---------------------------------------------------------------- device thread

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  // Commands take effect between calls, not within one, so a command sent during this call waits
  // for the next.
  ApplyCommands();
  // Where no thread fills the streams of a real-time output (a page without threads, whose
  // output calls this on its one thread), they are filled here first.
  if (realTime_ && !feeder_.ThreadRunning()) feeder_.FillAll();
  std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlockFrames, frames - done);
    // Runs before any track of the block is mixed, while each clock still stands at the block's
    // first frame; afterwards the offsets would come out a block short.
    ScheduleWaitingOneShots(n);
    for (int slot = 0; slot < kMaxPlayers; ++slot)
      if (tracks_[static_cast<std::size_t>(slot)].active) MixTrack(slot, out + 2 * done, n);
    done += n;
  }
  limiter_.Process(out, frames);
  RetireFinishedOneShots();
  // Counted before publishing, so the frame count and the positions published with it both include
  // this call's frames.
  deviceFrames_ += frames;
  Publish(MonotonicSeconds(), frames);
}

void Mixer::FeedStreams() {
  // Applied before the streams are filled, so that a stream just added or moved by a seek has its
  // samples ready when Render reaches it.
  ApplyCommands();
  feeder_.FillAll();
}

bool Mixer::Retire(std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return true;
  return released_.TryPush(std::move(clip));
}

bool Mixer::Retire(Voice& voice) {
  // Room for both is checked first, so that clip and source are handed back together or the voice
  // is left whole for another try.
  if (released_.FreeSlots() < 2) return false;
  Retire(voice.clip);
  Retire(voice.source);
  return true;
}

void Mixer::ApplyCommands() {
  // Without room to hand back what a command may release, it waits for the next block.
  Command command;
  while (released_.FreeSlots() >= kReleasedPerCommand && commands_.TryPop(command)) {
    Apply(command);
    // A command that started a voice has moved its clips out, and nothing is left to hand back.
    // What remains, as when an effect found no voice, goes to the game thread to be freed.
    Retire(command.clip);
    Retire(command.source);
  }
}

void Mixer::Apply(Command& command) {
  Track& track = tracks_[static_cast<std::size_t>(command.slot)];
  track.applied = command.sequence;
  switch (command.op) {
    case Op::Add:
      // Handed back before the track is overwritten; otherwise the assignment could drop a last
      // reference while rendering.
      Retire(track.music);
      track = Track{};
      track.active = true;
      // Set again because the fresh Track has lost the number stored above.
      track.applied = command.sequence;
      ClearHistory(command.slot);
      break;
    case Op::Remove:
      Retire(track.music);
      CutOneShots(command.slot);
      // Effects of other players may be waiting on this one's song; they are let go, while the
      // removed player's own effects are cut.
      ReleaseClockOf(command.slot);
      track.active = false;
      break;
    case Op::SetClip:
      Retire(track.music);
      track.music = Voice{std::move(command.clip), std::move(command.source), 0, 0.0};
      MoveTo(track.music, 0, 0.0);  // a stream handed over again starts from its beginning
      track.transport = Transport::Stopped;
      break;
    case Op::Play:
      if (track.transport != Transport::Playing) {
        // A song that ran out rests at its end, so playing it again starts from the top, whereas a
        // paused one goes on where it was.
        if (track.music.clip && track.music.frame >= track.music.clip->frames()) MoveTo(track.music, 0, 0.0);
        track.transport = Transport::Playing;
      }
      break;
    case Op::Pause:
      if (track.transport == Transport::Playing) track.transport = Transport::Paused;
      break;
    case Op::Resume:
      if (track.transport == Transport::Paused) track.transport = Transport::Playing;
      break;
    case Op::Stop:
      track.transport = Transport::Stopped;
      MoveTo(track.music, 0, 0.0);
      CutOneShots(command.slot);
      break;
    case Op::Seek: Seek(track.music, command.seconds); break;
    case Op::SetVolume: track.gain = command.gain; break;
    case Op::SetLoop: track.loop = command.flag; break;
    case Op::OneShot: StartOneShot(command); break;
  }
}

void Mixer::StartOneShot(Command& command) {
  OneShot* target = nullptr;
  for (auto& shot : oneShots_)
    if (!shot.voice.clip) {
      target = &shot;
      break;
    }
  // Voices marked finished are passed over, since they only wait for room to be handed back. Of
  // running ones started as numbers 7, 4 and 9, number 4 is cut.
  if (!target) {
    // All voices busy: the one that has played longest makes room.
    for (auto& shot : oneShots_)
      if (!shot.finished && (!target || shot.started < target->started)) target = &shot;
    if (!target || !Retire(target->voice)) return;  // the command's clips go back unused
    stolenVoices_.fetch_add(1, std::memory_order_relaxed);
  }
  target->voice = Voice{std::move(command.clip), std::move(command.source), 0, 0.0};
  target->slot = command.slot;
  target->gain = command.gain;
  target->started = ++oneShotsStarted_;
  target->finished = false;
  // A negative slot means the effect waits for no clock and sounds in the next block; otherwise
  // clockAt is the clock's position in seconds at which it starts.
  target->clockSlot = command.clockSlot;
  target->clockAt = command.seconds;
  target->startOffset = 0;
}

void Mixer::ScheduleWaitingOneShots(int frames) {
  for (auto& shot : oneShots_) {
    if (!shot.voice.clip || shot.finished || shot.clockSlot < 0) continue;
    const Track& clock = tracks_[static_cast<std::size_t>(shot.clockSlot)];
    if (clock.active && clock.music.clip && clock.transport == Transport::Paused) continue;  // waits with its clock
    if (!clock.active || !clock.music.clip || clock.transport != Transport::Playing) {
      shot.clockSlot = -1;  // no clock left to wait for
      shot.startOffset = 0;
      continue;
    }
    // Each output frame moves the clock's clip on by exactly 1/outputRate_ seconds.
    const double ahead = (shot.clockAt - PositionSeconds(clock.music)) * outputRate_;
    // With the clock at 1.995 s, an effect due at 2.000 s at 48000 Hz is 240 frames ahead: it
    // starts at frame 240 of a 256-frame block, but stays waiting in a 128-frame one. The small
    // subtraction keeps a rounding error just above 240 from becoming 241. One already overdue
    // starts at frame 0.
    const double offset = std::ceil(ahead - 1e-6);
    if (offset >= frames) continue;
    shot.clockSlot = -1;
    shot.startOffset = offset > 0.0 ? static_cast<int>(offset) : 0;
  }
}

// Done as soon as the player is removed: if the slot were taken again before the next block, the
// effects would wait on a stranger's song.
void Mixer::ReleaseClockOf(int slot) {
  for (auto& shot : oneShots_)
    if (shot.clockSlot == slot) {
      shot.clockSlot = -1;
      shot.startOffset = 0;
    }
}

// Only marks the voices, those still waiting for their clock included; RetireFinishedOneShots
// hands their clips back after the mix.
void Mixer::CutOneShots(int slot) {
  for (auto& shot : oneShots_)
    if (shot.voice.clip && shot.slot == slot) shot.finished = true;
}

void Mixer::RetireFinishedOneShots() {
  // When the released queue is full the voice stays marked and silent, and is tried again after
  // the next Render.
  for (auto& shot : oneShots_)
    if (shot.finished && Retire(shot.voice)) shot = OneShot{};
}

void Mixer::MixTrack(int slot, float* out, int frames) {
  Track& track = tracks_[static_cast<std::size_t>(slot)];
  float* scratch = scratch_.data();
  bool sounding = false;
  auto render = [&](Voice& voice, float gain, bool loop, int offset) {
    // Cleared only once something sounds, so an idle track costs no mixing; later voices add to
    // what is there.
    if (!sounding) std::fill(scratch, scratch + 2 * frames, 0.0f);
    sounding = true;
    float* from = scratch + 2 * offset;
    const bool stereo = voice.clip->channels() > 1;
    if (voice.clip->stream())
      return stereo ? RenderStream<true>(voice, from, frames - offset, gain, loop)
                    : RenderStream<false>(voice, from, frames - offset, gain, loop);
    return stereo ? RenderVoice<true>(voice, from, frames - offset, gain, loop)
                  : RenderVoice<false>(voice, from, frames - offset, gain, loop);
  };
  if (track.transport == Transport::Playing && track.music.clip && !render(track.music, 1.0f, track.loop, 0))
    track.transport = Transport::Stopped;
  for (auto& shot : oneShots_) {
    if (shot.slot != slot || !shot.voice.clip || shot.finished || shot.clockSlot >= 0) continue;
    if (!render(shot.voice, shot.gain, false, shot.startOffset)) shot.finished = true;
    // The offset holds for the effect's first block only; from then on it fills blocks from their
    // start.
    shot.startOffset = 0;
  }

  if (!sounding) {
    // Silence: the history needs it only until it is full of silence.
    if (track.silentFrames < kHistoryFrames) {
      std::fill(scratch, scratch + 2 * frames, 0.0f);
      WriteHistory(slot, scratch, frames, 0.0f);
      track.silentFrames += frames;
    }
    return;
  }
  // Any sound makes the history worth silencing again, so the count of silent frames starts over.
  track.silentFrames = 0;
  // The track's gain covers music and effects alike: an effect at 0.5 on a track at 0.8 comes out
  // at 0.4.
  const float gain = track.gain;
  for (int i = 0; i < 2 * frames; ++i) out[i] += scratch[i] * gain;
  WriteHistory(slot, scratch, frames, gain);
}

template <bool Stereo>
bool Mixer::RenderVoice(Voice& voice, float* scratch, int frames, float gain, bool loop) {
  const AudioClip& clip = *voice.clip;
  const std::int64_t length = clip.frames();
  if (length == 0) return false;
  const float* data = clip.interleaved().data();
  const int channels = clip.channels();
  std::int64_t frame = voice.frame;
  for (int i = 0; i < frames; ++i, ++frame) {
    if (frame >= length) {
      if (!loop) break;
      frame = 0;
    }
    const float* at = data + frame * channels;
    scratch[2 * i] += at[0] * gain;
    scratch[2 * i + 1] += (Stereo ? at[1] : at[0]) * gain;
  }
  // With 1000 frames, a voice at 900 asked for 256 plays 100 and ends here. When looping it wraps
  // and goes on to frame 156.
  if (frame >= length && !loop) {
    voice.frame = length;  // ended: the position rests at the clip's length
    voice.fraction = 0.0;
    return false;
  }
  // The remainder matters when a loop stops exactly at the clip's end: the stored frame is then 0
  // and not the length.
  voice.frame = frame % length;
  return true;
}

template <bool Stereo>
bool Mixer::RenderStream(Voice& voice, float* scratch, int frames, float gain, bool loop) {
  AudioStream& stream = *voice.clip->stream();
  const std::int64_t length = voice.clip->frames();
  const int channels = voice.clip->channels();
  std::int64_t frame = voice.frame;
  // Only what the stream has: a stream that has not caught up holds the voice where it is.
  std::int64_t wanted = std::min<std::int64_t>(frames, std::min(length - frame, stream.Readable(frame)));
  // The stream may give fewer frames in one piece than asked for, so the rest is fetched in
  // further runs.
  for (int i = 0; wanted > 0;) {
    std::int64_t run = wanted;
    const float* at = stream.Frames(frame, &run);
    for (std::int64_t k = 0; k < run; ++k, ++i, at += channels) {
      scratch[2 * i] += at[0] * gain;
      scratch[2 * i + 1] += (Stereo ? at[1] : at[0]) * gain;
    }
    frame += run;
    wanted -= run;
  }
  voice.frame = frame;
  stream.Release(frame);
  // Also true when the stream had nothing ready: the voice counts as still playing and its
  // position waits, so no part of the song is skipped.
  if (frame < length) return true;
  if (!loop) {
    voice.frame = length;  // ended: the position rests at the clip's length
    voice.fraction = 0.0;
    return false;
  }
  MoveTo(voice, 0, 0.0);  // a looping stream starts over (after a short silence while it refills)
  return true;
}

// Jumps go through here so that a stream moves along with its voice; changing the frame alone
// would leave the stream filling at the old place.
void Mixer::MoveTo(Voice& voice, std::int64_t frame, double fraction) {
  voice.frame = frame;
  voice.fraction = fraction;
  if (voice.clip && voice.clip->stream()) voice.clip->stream()->SeekTo(frame);
}

void Mixer::WriteHistory(int slot, const float* samples, int frames, float gain) {
  Published& p = published_[static_cast<std::size_t>(slot)];
  // Of a block longer than the history only the newest frames are kept, as the older ones would be
  // overwritten anyway.
  const int keep = std::min(frames, kHistoryFrames);
  const float* from = samples + 2 * (frames - keep);
  const std::uint64_t start = p.historyWritten.load(std::memory_order_relaxed);
  p.historyLock.BeginWrite();
  for (int i = 0; i < keep; ++i) {
    const std::size_t at = (start + static_cast<std::uint64_t>(i)) % kHistoryFrames;
    p.history[at].store(from[2 * i] * gain, std::memory_order_relaxed);
    // The second half of the ring holds the right channel, at the same places as the left.
    p.history[kHistoryFrames + at].store(from[2 * i + 1] * gain, std::memory_order_relaxed);
  }
  p.historyWritten.store(start + static_cast<std::uint64_t>(keep), std::memory_order_relaxed);
  p.historyLock.EndWrite();
}

void Mixer::ClearHistory(int slot) {
  Published& p = published_[static_cast<std::size_t>(slot)];
  p.historyLock.BeginWrite();
  for (auto& sample : p.history) sample.store(0.0f, std::memory_order_relaxed);
  p.historyLock.EndWrite();
  // The history is already all silence, so MixTrack need not write any until the track has
  // sounded.
  tracks_[static_cast<std::size_t>(slot)].silentFrames = kHistoryFrames;
}

void Mixer::Publish(double now, int frames) {
  const double blockSeconds = static_cast<double>(frames) / outputRate_;
  for (int slot = 0; slot < kMaxPlayers; ++slot) {
    const Track& track = tracks_[static_cast<std::size_t>(slot)];
    // A removed player's slot is left as last published, so its final position and transport can
    // still be read.
    if (!track.active) continue;
    Published& p = published_[static_cast<std::size_t>(slot)];
    p.stateLock.BeginWrite();
    p.position.store(PositionSeconds(track.music), std::memory_order_relaxed);
    p.renderedAt.store(now, std::memory_order_relaxed);
    p.blockSeconds.store(blockSeconds, std::memory_order_relaxed);
    p.renderedFrames.store(deviceFrames_, std::memory_order_relaxed);
    p.applied.store(track.applied, std::memory_order_relaxed);
    p.transport.store(track.transport, std::memory_order_relaxed);
    p.stateLock.EndWrite();
  }
}

void Mixer::Seek(Voice& voice, double seconds) const {
  if (!voice.clip) return;
  const double length = voice.clip->length();
  // NaN and infinite times go to the start, and others are kept within the clip. At 48000 Hz,
  // 1.00001 s gives 48000.48: frame 48000 and a fraction of 0.48.
  const double frames = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, length) * voice.clip->sampleRate();
  // Rounding in length times rate could land past the last frame, so the frame is capped; at the
  // very end the fraction is dropped too.
  const std::int64_t frame = std::min(static_cast<std::int64_t>(frames), voice.clip->frames());
  MoveTo(voice, frame, frame < voice.clip->frames() ? frames - static_cast<double>(frame) : 0.0);
}

double Mixer::PositionSeconds(const Voice& voice) const {
  if (!voice.clip) return 0.0;
  // Uses the clip's own rate, not the output's, so it also holds while SetOutputRate is partway
  // through the voices.
  return (static_cast<double>(voice.frame) + voice.fraction) / voice.clip->sampleRate();
}

}  // namespace engine
