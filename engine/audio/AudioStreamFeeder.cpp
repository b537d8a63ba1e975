#include "engine/audio/AudioStreamFeeder.h"

#include <chrono>

namespace engine {
namespace {

// How often the thread looks at the streams: soon again while one was catching up (after a seek,
// say), else a small share of the seconds each keeps ahead, so an idle window seldom wakes it.
constexpr auto kBusyInterval = std::chrono::milliseconds(2);
constexpr auto kIdleInterval = std::chrono::milliseconds(20);

}  // namespace

AudioStreamFeeder::~AudioStreamFeeder() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AudioStreamFeeder::Add(const std::shared_ptr<AudioStream>& stream) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(streams_, [](const auto& known) { return known.expired(); });
    streams_.push_back(stream);
    added_ = true;
  }
  wake_.notify_all();
}

void AudioStreamFeeder::FillAll() { FillAll(callerScratch_); }

bool AudioStreamFeeder::FillAll(std::vector<std::shared_ptr<AudioStream>>& scratch) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& known : streams_)
      if (auto stream = known.lock()) scratch.push_back(std::move(stream));
  }
  bool worked = false;
  for (const auto& stream : scratch) worked = stream->Fill() || worked;
  scratch.clear();  // a stream whose last holder let go while it was filled is freed here
  return worked;
}

void AudioStreamFeeder::StartThread() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser page without threads: the mixer fills the streams before each block it mixes,
  // on the page's one thread, where the output's callback runs too.
  return;
#endif
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void AudioStreamFeeder::Run() {
  for (;;) {
    const bool worked = FillAll(threadScratch_);
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, worked ? kBusyInterval : kIdleInterval, [this] { return stop_ || added_; });
    if (stop_) return;
    added_ = false;
  }
}

}  // namespace engine
