/*
 * Runs the game's sound on one output device at a time. Open tries the factory's device and falls
 * back to a silent one; Start readies the mixer for a device before that device may pull samples
 * from it. Reset goes through the same pair after noting where the songs were heard, so they carry
 * on in the new output. Each frame OnClocksAdvanced moves an engine-clocked device on and frees
 * the clips the mixer handed back, while the followed engine's time calls HeardSong to learn where
 * the song is.
 */
#include "engine/audio/AudioSystem.h"

#include <atomic>
#include <cstdlib>

#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 384000;

constexpr double kStolenReportSeconds = 5.0;

bool UsableRate(int rate) { return rate >= kMinRate && rate <= kMaxRate; }

}  // namespace

AudioSystem::AudioSystem(const AudioConfiguration& configuration, DeviceFactory openDevice)
    : openDevice_(std::move(openDevice)) {
  if (!openDevice_)
    openDevice_ = [](const AudioConfiguration& c, std::string*) {
      return std::make_unique<VirtualAudioDevice>(c.sampleRate);
    };
  AudioConfiguration wanted = configuration;
  if (!UsableRate(wanted.sampleRate)) {
    Log::Warning("AUDIO: sample rate " + std::to_string(wanted.sampleRate) + " Hz is unusable; using 48000 Hz");
    wanted.sampleRate = AudioConfiguration{}.sampleRate;
  }
  mixer_ = std::make_shared<Mixer>(wanted.sampleRate);
  Open(wanted);
  // When the file cannot be opened the pointer stays null, and HeardSong writes no readings.
  if (const char* log = std::getenv("RALLYBEAT_CLOCK_LOG")) clockLog_.reset(std::fopen(log, "w"));
}

void AudioSystem::OnAdded(Engine& engine) {
  // Added to an engine: that engine's game time follows the song, unless it follows another.
  if (engine.time().FollowsClock()) return;
  // Remembered because the callback below captures this system: the destructor has to take it away
  // again before the system is gone.
  followedBy_ = &engine;
  followedBy_->time().FollowClock([this] { return HeardSong(); });
}

AudioSystem::~AudioSystem() {
  // The engine destroys its systems before its clocks (see EngineSystem::OnAdded).
  if (followedBy_) followedBy_->time().FollowClock(nullptr);
  // Stopped first, so that nothing renders while the mixer is taken apart. The mixer holds only a
  // raw pointer to the device and must forget it before anything asks for a position again.
  device_->Stop();
  device_.reset();
  mixer_->SetDevice(nullptr);  // players that outlive us report their last positions as they are
  mixer_->CollectReleased();
}

std::shared_ptr<AudioPlayer> AudioSystem::CreatePlayer(std::string name) {
  auto player = std::make_shared<AudioPlayer>(mixer_, std::move(name));
  // Pruned on each creation, so the list does not grow with players long gone.
  std::erase_if(players_, [](const auto& p) { return p.expired(); });
  players_.push_back(player);
  return player;
}

ClockFollower::Reading AudioSystem::HeardSong() {
  // The lead may change from frame to frame, so the offset is set again before the song's position
  // is read. With a calibration of 0.030 s and a lead of 0.016 s the mixer gets 0.014 s.
  pictureLead_ = followedBy_ ? followedBy_->time().PictureLead() : 0.0;
  SetHeardOffset(heardOffset_);
  ClockFollower::Reading reading;
  if (!device_->IsRealTime() || !device_->IsHeard()) return reading;
  const std::shared_ptr<const AudioPlayer> song = song_.lock();
  if (!song || !song->Clip() || !song->IsPlaying()) return reading;
  reading.running = true;
  reading.heard = song->Position();
  reading.source = song.get();
  reading.epoch = song->Moves();
  if (song->Loop()) reading.period = song->Clip()->length();
  if (clockLog_)
    std::fprintf(clockLog_.get(), "%.6f %.6f %.6f %.6f\n", Mixer::MonotonicSeconds(), reading.heard, pictureLead_,
                 followedBy_ ? followedBy_->time().LastFrameShownAfter() : 0.0);
  return reading;
}

AudioConfiguration AudioSystem::GetConfiguration() const {
  AudioConfiguration configuration = configuration_;
  // The device may run at another rate than the one asked for: asked for 48000 and given 44100,
  // this reports 44100.
  configuration.sampleRate = device_->SampleRate();
  return configuration;
}

bool AudioSystem::Reset(const AudioConfiguration& configuration) {
  if (!UsableRate(configuration.sampleRate)) {
    Log::Warning("AUDIO: cannot reset to " + std::to_string(configuration.sampleRate) +
                 " Hz (usable: " + std::to_string(kMinRate) + ".." + std::to_string(kMaxRate) + "); keeping " +
                 std::to_string(device_->SampleRate()) + " Hz");
    return false;
  }
  mixer_->ConvertPrepared(configuration.sampleRate);
  // A playing song must come out of the reset where it would have been heard without one.
  device_->Stop();
  // Needs the device stopped, because it works on the tracks the device renders from, but not yet
  // destroyed, because the mixer asks it how many frames were heard.
  mixer_->HoldHeardPositions(Mixer::MonotonicSeconds());
  device_.reset();
  const bool opened = Open(configuration);
  mixer_->CollectReleased();
  return opened;
}

bool AudioSystem::Open(const AudioConfiguration& configuration) {
  configuration_ = configuration;
  std::string problem;
  std::unique_ptr<AudioDevice> device = openDevice_(configuration, &problem);
  // The rate the device really offers is checked, not the one asked for, since the mixer will be
  // set to it.
  if (device && !UsableRate(device->SampleRate())) {
    problem = "the device offered " + std::to_string(device->SampleRate()) + " Hz";
  } else if (device) {
    // Start takes the device over, so one that will not start is destroyed there. The mixer's
    // pointer to it is replaced by the silent device's Start below.
    if (Start(std::move(device))) return true;
    problem = "the device would not start";
  }
  WarnOfSilence(configuration.sampleRate, problem);
  Start(std::make_unique<SilentAudioDevice>(configuration.sampleRate));
  return false;
}

void AudioSystem::WarnOfSilence(int sampleRate, const std::string& problem) {
  // Once a run: a player without a sound card hears of it at start, not at every match.
  static std::atomic<bool> warned{false};
  // exchange gives the old value, so exactly one caller gets past this line, however many audio
  // systems there are.
  if (warned.exchange(true)) return;
  Log::Warning("AUDIO: device open failed at " + std::to_string(sampleRate) + " Hz, running silent" +
               (problem.empty() ? std::string() : ": " + problem));
}

bool AudioSystem::Start(std::unique_ptr<AudioDevice> device) {
  // The order matters: voices are converted to the new rate, then the latency is read from the
  // device, and only then can the positions be worked out from both. All of it precedes the
  // device's own Start, after which its thread may be using the tracks.
  mixer_->SetOutputRate(device->SampleRate());
  mixer_->SetDevice(device.get());
  mixer_->ContinueHeardPositions(Mixer::MonotonicSeconds());
  if (!device->Start(*mixer_)) return false;
  device_ = std::move(device);
  return true;
}

void AudioSystem::OnClocksAdvanced(double realDelta) {
  device_->Advance(realDelta);
  mixer_->CollectReleased();
  // A busy rally may cut effects every frame; say so once, then at most every few seconds.
  sinceStolenReport_ += realDelta;
  const std::uint64_t stolen = mixer_->StolenVoices();
  // With 3 voices cut at first, that is reported at once. If the count is 10 two seconds later,
  // nothing is said until five seconds have passed, and then the 7 new ones are reported.
  if (stolen != stolenReported_ && (stolenReported_ == 0 || sinceStolenReport_ >= kStolenReportSeconds)) {
    Log::Warning("AUDIO: more than " + std::to_string(Mixer::kMaxOneShots) +
                 " sound effects at once; the oldest were cut (" + std::to_string(stolen - stolenReported_) + ")");
    stolenReported_ = stolen;
    sinceStolenReport_ = 0.0;
  }
}

}  // namespace engine
