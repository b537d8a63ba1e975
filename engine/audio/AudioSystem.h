// The game's sound: owns the mixer and the output device, makes players, and each frame lets an
// engine-clocked device consume the frame's audio and frees the clips the mixer is done with.
// Game thread only (the device may render on its own thread; see Mixer).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioConfiguration.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/Mixer.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSystem final : public EngineSystem {
 public:
  // Opens an output for a configuration, or gives null when it cannot; the device's SampleRate
  // must be known on return (it may differ from the one asked for).
  using DeviceFactory = std::function<std::unique_ptr<AudioDevice>(const AudioConfiguration&)>;

  // Without a factory the output is a VirtualAudioDevice. A device that fails to open is
  // replaced by a SilentAudioDevice at the asked rate, with a warning.
  explicit AudioSystem(const AudioConfiguration& configuration = {}, DeviceFactory openDevice = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // A new player, silent until given a clip. It may outlive this system (it then stays silent).
  // At most Mixer::kMaxPlayers may be alive at once.
  std::shared_ptr<AudioPlayer> CreatePlayer(std::string name = "player");

  // The running output's configuration (its real sample rate).
  AudioConfiguration GetConfiguration() const;
  // Reopens the output with `configuration`. Players keep their clips, positions, volumes and
  // states, and a playing song goes on where it would have been heard without the reset (the
  // time the reopening takes on a sound card included). False, with a warning, when the rate is unusable (nothing changes) or the device
  // failed to open (the game runs silent at that rate).
  bool Reset(const AudioConfiguration& configuration);

  AudioDevice& Device() const { return *device_; }

  void OnClocksAdvanced(double realDelta) override;

 private:
  bool Open(const AudioConfiguration& configuration);
  // Sets the mixer up for the device and starts it; false (device dropped) when it will not start.
  bool Start(std::unique_ptr<AudioDevice> device);

  DeviceFactory openDevice_;
  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  AudioConfiguration configuration_;
  std::uint64_t stolenReported_ = 0;
  double sinceStolenReport_ = 0.0;
};

}  // namespace engine
