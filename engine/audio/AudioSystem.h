// The game's sound: owns the mixer and the output device, makes players, and each frame lets an
// engine-clocked device consume the frame's audio and frees the clips the mixer is done with.
// On a sound card it keeps the game time of the engine it was added to on the song as it is
// heard (see ClockFollower): the song is the player the game names with FollowSong.
// Game thread only (the device may render on its own thread; see Mixer).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioConfiguration.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/Mixer.h"
#include "engine/core/EngineSystem.h"
#include "engine/time/ClockFollower.h"

namespace engine {

class AudioSystem final : public EngineSystem {
 public:
  // Opens an output for a configuration, or gives null when it cannot, saying why in `problem`
  // (in the game's words); the device's SampleRate must be known on return (it may differ from
  // the one asked for).
  using DeviceFactory = std::function<std::unique_ptr<AudioDevice>(const AudioConfiguration&, std::string* problem)>;

  // Without a factory the output is a VirtualAudioDevice. A device that fails to open is
  // replaced by a SilentAudioDevice at the asked rate. The first failure of the process is
  // warned of, with its reason; the game then runs silent and later failed opens (every reset,
  // every new audio system) say nothing more.
  explicit AudioSystem(const AudioConfiguration& configuration = {}, DeviceFactory openDevice = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // A new player, silent until given a clip. It may outlive this system (it then stays silent).
  // At most Mixer::kMaxPlayers may be alive at once.
  std::shared_ptr<AudioPlayer> CreatePlayer(std::string name = "player");

  // Converts a clip to the output rate now, when it is loaded, and again at every later change
  // of the rate for as long as the clip lives, so that it plays at once, without a conversion
  // on the game thread when it is first played. Playing a clip prepares it too. A streamed clip
  // needs nothing: it is converted as it plays.
  void Prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (clip && !clip->streamed()) mixer_->Prepare(clip);
  }

  // The running output's configuration (its real sample rate).
  AudioConfiguration GetConfiguration() const;
  // Reopens the output with `configuration`. Players keep their clips, positions, volumes and
  // states, and a playing song goes on where it would have been heard without the reset (the
  // time the reopening takes on a sound card included). The prepared clips are converted to
  // the new rate while the old output still plays, so the sound stops only for the reopening. False, with a warning,
  // when the rate is unusable (nothing changes) or the device failed to open (the game runs silent at that rate).
  bool Reset(const AudioConfiguration& configuration);

  AudioDevice& Device() const { return *device_; }

  // The player's own latency calibration: a playing player's Position() is heard `seconds` later
  // than the device reports (negative: earlier), so whatever is timed on it lands on the sound
  // as this player hears it. Sounds scheduled with PlayOneShotAt keep to the song's own samples.
  // While the game follows the song, the picture's lead (Time::PictureLead) comes off it too:
  // what a frame shows is timed for when it is seen.
  void SetHeardOffset(double seconds) {
    heardOffset_ = seconds;
    mixer_->SetHeardOffsetSeconds(seconds - pictureLead_);
  }
  double HeardOffset() const { return heardOffset_; }

  void OnAdded(Engine& engine) override;
  void OnClocksAdvanced(double realDelta) override;

  // The player whose heard position game time follows while it plays (the music); the audio
  // system does not keep it alive. None: game time runs on its own.
  void FollowSong(std::weak_ptr<const AudioPlayer> song) { song_ = std::move(song); }

  // The song the game's clock follows, as heard now; not running on an engine-clocked device
  // (its positions are the engine's clock already), on one that nobody hears, or when the song
  // is not playing. With the environment variable RALLYBEAT_CLOCK_LOG=FILE, each reading is written to
  // FILE as a line "monotonic seconds, heard seconds, picture lead, how long after its start the
  // last frame was shown" (scripts/measure-sync.sh sets the game's arrivals against the
  // recorded sound with it).
  ClockFollower::Reading HeardSong();

 private:
  bool Open(const AudioConfiguration& configuration);
  static void WarnOfSilence(int sampleRate, const std::string& problem);
  // Sets the mixer up for the device and starts it; false (device dropped) when it will not start.
  bool Start(std::unique_ptr<AudioDevice> device);

  DeviceFactory openDevice_;
  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  AudioConfiguration configuration_;
  std::vector<std::weak_ptr<AudioPlayer>> players_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> clockLog_{nullptr, &std::fclose};
  class Engine* followedBy_ = nullptr;  // whose game time follows HeardSong
  std::weak_ptr<const AudioPlayer> song_;  // what it follows
  double heardOffset_ = 0.0;  // the player's calibration
  double pictureLead_ = 0.0;  // the followed engine's, as of the last reading
  std::uint64_t stolenReported_ = 0;
  double sinceStolenReport_ = 0.0;
};

}  // namespace engine
