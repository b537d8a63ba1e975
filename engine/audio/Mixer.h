// Mixes every player (its song plus its one-shot sound effects) into interleaved float stereo at
// the output rate. Every clip arrives already converted to the output rate (AudioClip::AtRate),
// beside the clip it was made from, so mixing is adding samples; positions are kept in seconds
// to the fraction of a sample, so they stay exact however the clip was converted. A one-shot
// may wait for another player's clip to reach a moment: it then begins on the very output
// sample that carries that moment of the other clip, so both are heard together.
//
// A streamed clip (a song) is read through an AudioStream of each player's own, which the
// feeder keeps filled ahead of the mixer; a stream that has not caught up yet (just after a far
// seek) holds its player where it is, silent, rather than skip what it has not got.
//
// Everything mixed passes the master bus's limiter (see Limiter), so several loud players together
// never take the output past full scale.
//
// Threads: Render runs on the audio device's thread; everything else is game-thread only.
// Render never allocates, locks or blocks. Commands cross to it through a lock-free queue;
// what the game reads back (positions, the recent output of each player) is published through
// atomics guarded by sequence counters. Clips travel to the device inside commands and come
// back through a second queue, so a clip is never freed on the device's thread; the game
// frees them in CollectReleased.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStreamFeeder.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Seqlock.h"
#include "engine/audio/SpscQueue.h"

namespace engine {

class Mixer {
 public:
  static constexpr int kMaxPlayers = 64;
  static constexpr int kMaxOneShots = 32;
  // Frames of each player's output kept for its spectrum.
  static constexpr int kHistoryFrames = 1024;

  enum class Transport : std::uint8_t { Stopped, Playing, Paused };
  enum class Op : std::uint8_t { Add, Remove, SetClip, Play, Pause, Resume, Stop, Seek, SetVolume, SetLoop, OneShot };

  struct Command {
    Op op = Op::Add;
    int slot = -1;
    std::uint64_t sequence = 0;  // set by Send
    double seconds = 0;          // Seek
    float gain = 1;              // SetVolume (already clamped to [0,1]); OneShot
    bool flag = false;           // SetLoop
    int clockSlot = -1;          // OneShot: starts when this player's clip reaches `seconds`; -1: at once
    std::shared_ptr<const AudioClip> clip;    // SetClip, OneShot: at the output rate
    std::shared_ptr<const AudioClip> source;  // the clip it was made from (may be the same)
  };

  // A player as of the end of the last rendered block.
  struct PlayerState {
    double position = 0;      // clip seconds
    double renderedAt = 0;    // monotonic seconds when that block was mixed
    double blockSeconds = 0;  // output seconds the block lasted
    double renderedFrames = 0;  // frames the device had rendered since its start, after that block
    std::uint64_t applied = 0;  // sequence of the newest command the device has applied
    Transport transport = Transport::Stopped;
  };

  explicit Mixer(int outputRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // --- game thread ---
  int OutputRate() const { return outputRate_; }
  // The clip at the output rate, converted now if it is not yet (see AudioClip::AtRate). The
  // clip is remembered while it lives, so every later rate change converts it again up front
  // (ConvertPrepared) and playing it never has to wait for a conversion. A streamed clip gets a
  // new stream at the output rate (OpenStream).
  std::shared_ptr<const AudioClip> Prepare(const std::shared_ptr<const AudioClip>& clip);
  // A new stream of a streamed clip at the output rate, kept filled from now on; an empty clip
  // (silence) when its file cannot be opened now.
  std::shared_ptr<const AudioClip> OpenStream(const std::shared_ptr<const AudioClip>& streamed);
  // Converts every prepared clip that is still alive to `rate`, ahead of a change to it.
  void ConvertPrepared(int rate);
  // Only while no device is running (between Stop and Start): applies every command still
  // queued, converts the prepared clips, then moves every clip in play to its copy at the new
  // rate; positions are kept exactly.
  void SetOutputRate(int rate);
  // Only while no device is running. Hold notes where every player is heard at `stoppedAt` (by
  // the timing of the device that was running); Continue, once the next device's timing is set
  // and before it starts, moves each player so that it is heard from where it left off, as if
  // the sound had never been interrupted: a real-time device picks the song up where it would
  // be heard now, after the time the reopening took, ahead by that device's own latency.
  void HoldHeardPositions(double stoppedAt);
  void ContinueHeardPositions(double startingAt);
  // Reserves a player slot (then Send an Add for it). Asserts when all are taken.
  int AcquireSlot();
  // After sending its Remove; the slot may be handed out again at once (commands stay ordered).
  void ReleaseSlot(int slot);
  // Queues a command for the device and returns its sequence number. Never drops: when the
  // queue is full the command waits here and goes out, in order, on a later call.
  std::uint64_t Send(Command command);
  PlayerState ReadPlayer(int slot) const;
  // The player's last kHistoryFrames output samples of one channel (0 left, 1 right), oldest first.
  void ReadHistory(int slot, int channel, std::span<float> out) const;
  // Frees the clips the device has finished with and pushes out waiting commands.
  void CollectReleased();
  // How many one-shots were cut short because all voices were busy.
  std::uint64_t StolenVoices() const { return stolenVoices_.load(std::memory_order_relaxed); }
  // The running device, for the positions the game reads (null: none, positions as mixed).
  void SetDevice(const class AudioDevice* device);
  double LatencySeconds() const { return latencySeconds_; }
  // How much later than the device says a playing player is heard (see AudioSystem::SetHeardOffset).
  void SetHeardOffsetSeconds(double seconds) { heardOffset_ = seconds; }
  double HeardOffsetSeconds() const { return heardOffset_; }
  bool RealTime() const { return realTime_; }
  // Seconds between the end of the block a player state was published after and the sound
  // being heard now; 0 on an engine-clocked device.
  double HeardLagSeconds(const PlayerState& state) const;
  // The clock of PlayerState::renderedAt; any thread.
  static double MonotonicSeconds();

  // --- device thread ---
  // Fills `frames` interleaved stereo frames.
  void Render(float* out, int frames);
  // Engine-clocked devices only, before each Render (on the game thread, which is their device
  // thread): applies what the game asked for and fills every stream, so the next block finds
  // all it needs. A real-time device never calls it: a thread of the mixer's own fills them.
  void FeedStreams();

 private:
  static constexpr int kBlockFrames = 1024;
  static constexpr std::size_t kCommandCapacity = 2048;
  static constexpr std::size_t kReleaseCapacity = 1024;
  // The most clips one command can hand back (a replaced voice, and its own two unused).
  static constexpr std::size_t kReleasedPerCommand = 4;

  // A read head in a clip at the output rate: the next frame to play, and how far past it (a
  // fraction of a frame) the position lies after a seek, so positions read back exactly.
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const AudioClip> source;
    std::int64_t frame = 0;
    double fraction = 0;
  };
  struct OneShot {
    Voice voice;
    int slot = -1;
    float gain = 0;
    std::uint64_t started = 0;
    bool finished = false;  // done playing, clip still waiting to go back to the game
    // Waiting for another player's clip to reach clockAt (seconds); -1 once sounding.
    int clockSlot = -1;
    double clockAt = 0;
    int startOffset = 0;  // frames into the current block where it begins
  };
  // Device-thread state of one player.
  struct Track {
    bool active = false;
    Voice music;
    Transport transport = Transport::Stopped;
    float gain = 1;
    bool loop = false;
    std::uint64_t applied = 0;
    int silentFrames = 0;  // trailing silence already in the history
    double heard = 0;      // HoldHeardPositions: clip seconds heard when the device stopped
  };
  // What the device publishes for one player.
  struct Published {
    Seqlock stateLock;
    std::atomic<double> position{0};
    std::atomic<double> renderedAt{0};
    std::atomic<double> blockSeconds{0};
    std::atomic<double> renderedFrames{0};
    std::atomic<std::uint64_t> applied{0};
    std::atomic<Transport> transport{Transport::Stopped};
    Seqlock historyLock;
    std::atomic<std::uint64_t> historyWritten{0};
    std::array<std::atomic<float>, 2 * kHistoryFrames> history{};  // [channel * kHistoryFrames + i]
  };

  void ApplyCommands();
  void Apply(Command& command);
  void StartOneShot(Command& command);
  void CutOneShots(int slot);
  // Sets where each waiting one-shot begins in the next `frames`, or leaves it waiting.
  void ScheduleWaitingOneShots(int frames);
  void ReleaseClockOf(int slot);
  void MixTrack(int slot, float* out, int frames);
  template <bool Stereo>
  static bool RenderVoice(Voice& voice, float* scratch, int frames, float gain, bool loop);
  template <bool Stereo>
  static bool RenderStream(Voice& voice, float* scratch, int frames, float gain, bool loop);
  // Puts the voice's read head on `frame` (and its stream's, when it has one).
  static void MoveTo(Voice& voice, std::int64_t frame, double fraction);
  void WriteHistory(int slot, const float* samples, int frames, float gain);
  void ClearHistory(int slot);
  void RetireFinishedOneShots();
  void Publish(double now, int frames);
  // Hands a clip back to the game thread; false (clip kept) when the return queue is full.
  bool Retire(std::shared_ptr<const AudioClip>& clip);
  // Both clips of a voice; false (both kept) when the return queue has no room for them.
  bool Retire(Voice& voice);
  // Game thread, no device running: applies what the queue holds and frees what it gives back.
  void ApplyQueued();
  void Seek(Voice& voice, double seconds) const;
  double PositionSeconds(const Voice& voice) const;
  void FlushBacklog();

  int outputRate_;

  // Device-thread state.
  std::array<Track, kMaxPlayers> tracks_{};
  std::array<OneShot, kMaxOneShots> oneShots_{};
  std::uint64_t oneShotsStarted_ = 0;
  double deviceFrames_ = 0;  // rendered since the device started
  std::array<float, 2 * kBlockFrames> scratch_{};
  Limiter limiter_;  // the master bus

  // Shared between the threads.
  SpscQueue<Command> commands_{kCommandCapacity};
  SpscQueue<std::shared_ptr<const AudioClip>> released_{kReleaseCapacity};
  std::array<Published, kMaxPlayers> published_{};
  std::atomic<std::uint64_t> stolenVoices_{0};

  // Game-thread state.
  std::vector<int> freeSlots_;
  std::vector<std::weak_ptr<const AudioClip>> prepared_;
  std::deque<Command> backlog_;
  std::uint64_t nextSequence_ = 0;
  double latencySeconds_ = 0;
  double heardOffset_ = 0;
  bool realTime_ = false;
  const AudioDevice* device_ = nullptr;
  double heldAt_ = 0;  // HoldHeardPositions' moment

  // Last, so its thread stops before anything it fills goes.
  AudioStreamFeeder feeder_;
};

}  // namespace engine
