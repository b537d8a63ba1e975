// Keeps the streams in play filled (see AudioStream): for a real-time output a thread of its own
// tops every stream up (every 2 ms while one is catching up, every 20 ms once all are full, and at
// once when a stream is added); for an
// engine-clocked output the device fills them itself on the game thread before each block it
// mixes (FillAll), so a headless run hears exactly what it would with all the time in the world.
// Threads: Add, StartThread and FillAll on the game thread; the thread fills on its own.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioStream.h"

namespace engine {

class AudioStreamFeeder {
 public:
  AudioStreamFeeder() = default;
  ~AudioStreamFeeder();
  AudioStreamFeeder(const AudioStreamFeeder&) = delete;
  AudioStreamFeeder& operator=(const AudioStreamFeeder&) = delete;

  // Fills `stream` from now on, for as long as it lives.
  void Add(const std::shared_ptr<AudioStream>& stream);
  // Fills every living stream now, on the calling thread. Allocates nothing once its lists have
  // grown to the number of streams.
  void FillAll();
  // From now on (until destruction) a thread of its own fills them too.
  void StartThread();
  bool ThreadRunning() const { return thread_.joinable(); }

 private:
  // Whether any stream had something to do.
  bool FillAll(std::vector<std::shared_ptr<AudioStream>>& scratch);
  void Run();

  std::mutex mutex_;  // guards streams_ and stop_
  std::condition_variable wake_;
  std::vector<std::weak_ptr<AudioStream>> streams_;
  bool stop_ = false;
  bool added_ = false;
  std::vector<std::shared_ptr<AudioStream>> callerScratch_, threadScratch_;
  std::thread thread_;
};

}  // namespace engine
