// One voice of the game's sound: a clip with play/pause/stop and a position, plus one-shot
// effects mixed over it. Made by AudioSystem::CreatePlayer; the game may drop it at any time.
// Game thread only. Every call returns at once: changes reach the mixer through its command
// queue, and until the device has applied them the getters answer with what was asked (a seek
// then a read gives the seek target), afterwards with what the mixer reports.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace engine {

class FrequencyAnalyzer;

class AudioPlayer {
 public:
  AudioPlayer(std::shared_ptr<Mixer> mixer, std::string name);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  const std::string& Name() const { return name_; }

  // Stops the player and puts it at the start of the new clip (null: no clip, silence).
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

  // From the current position (0 after Stop; the paused position after Pause). A clip that
  // played to its end starts again from 0. Does nothing while already playing.
  void Play();
  // Keeps the position; Play or Resume continue from it.
  void Pause();
  // Continues a paused player; does nothing otherwise.
  void Resume();
  // Silences the player and its one-shots and puts it back at 0.
  void Stop();
  bool IsPlaying() const;
  bool IsPaused() const;

  // Seconds in the clip's own time base (sample index / clip rate), as heard: on a sound card,
  // by the device's heard clock (what is coming out of the speaker now).
  double Position() const;
  // Counts the game's own moves of this player (clip, play, pause, resume, stop, seek): the
  // heard position jumps only when this changes.
  std::uint64_t Moves() const { return moves_; }
  // Seconds in the clip as last mixed (what the game asked for, until the device has caught up):
  // without the player's heard offset or the output's latency, so on an engine-clocked device
  // it is where the mix written so far stands in the clip.
  double MixedPosition() const;
  // Clamped into [0, clip length]; allowed in any state.
  void SetPosition(double seconds);

  // Kept as given (the game uses values above 1); the mixer applies it clamped to [0, 1].
  void SetVolume(float volume);
  float Volume() const { return volume_; }

  // A looping clip wraps to 0 at its end; otherwise the player stops there.
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }

  // Plays `clip` once over whatever this player is playing, leaving its clip, state and position
  // alone. Scaled by volumeScale (clamped to [0, 1]) and the player's volume. Stop cuts it.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // The same, starting on the very output sample at which `clock`'s heard position (what
  // clock.Position() reports) reaches clockPosition, so that the two are heard together whatever
  // the output's latency. At once when that moment has passed, when `clock` is not playing or
  // plays on another audio system, or once `clock` is stopped, dropped or given another clip;
  // while `clock` is paused it waits with it. Stop cuts it, waiting or sounding.
  void PlayOneShotAt(std::shared_ptr<const AudioClip> clip, const AudioPlayer& clock, double clockPosition,
                     float volumeScale = 1.0f);

  // The magnitude spectrum (FrequencyAnalyzer::kBins bins) of the last FrequencyAnalyzer::kWindowSize samples this
  // player sent to the output on `channel` (0 left, 1 right), after its volume.
  void GetSpectrumData(std::span<float> out, int channel);

 private:
  Mixer::Transport Transport() const;
  // The stream the mixer reads a streamed clip through: the one it has, while it is the same
  // clip at the same rate, so that setting a clip again does not open its file again.
  std::shared_ptr<const AudioClip> StreamOf(const std::shared_ptr<const AudioClip>& clip);
  std::uint64_t Send(Mixer::Op op);
  template <typename Fill>
  std::uint64_t Send(Mixer::Op op, Fill fill);

  std::shared_ptr<Mixer> mixer_;
  std::string name_;
  int slot_;
  std::uint64_t addedAt_;  // sequence of the Add: published data older than it is not ours

  std::shared_ptr<const AudioClip> clip_;
  std::shared_ptr<const AudioClip> streamSource_, stream_;
  float volume_ = 1.0f;
  bool loop_ = false;
  // What the game asked for, answered until the device has caught up with it.
  Mixer::Transport transport_ = Mixer::Transport::Stopped;
  std::uint64_t transportAt_;
  double position_ = 0.0;
  std::uint64_t positionAt_;
  std::uint64_t moves_ = 0;

  std::unique_ptr<FrequencyAnalyzer> spectrum_;  // planned on first use
  std::vector<float> history_;
};

}  // namespace engine
