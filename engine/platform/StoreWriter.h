// Runs a store's writes in order on a thread of its own, so that the game thread never waits for
// the file's lock. A write that finds the file held by another program answers `again` and is
// tried again (after a short pause) before any later write, so the writes reach the file in the
// order they were queued and the newest value of a key is the one that stays.
//
// Threading: Queue, Flush, Abandon and the destructor are for the owner's thread; the jobs run
// on the writer's thread, one at a time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class StoreWriter {
 public:
  enum class Outcome { done, again };
  using Job = std::function<Outcome()>;

  StoreWriter() = default;
  // Stops the thread after the job it is running; what is still queued is dropped, so the owner
  // first flushes what it wants written.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Queues `job` after every job before it; starts the thread with the first one. False when no
  // thread can be started (the job is then not queued).
  bool Queue(Job job);
  // Waits until every queued job is done, or until `patience` has gone by, from the call or
  // from the last job done, without one getting through. The number of jobs still queued.
  std::size_t Flush(std::chrono::milliseconds patience);
  // Drops every queued job but the one running, and waits for that one; how many were dropped.
  std::size_t Abandon();
  // The number of jobs queued and not yet done.
  std::size_t Waiting() const;

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  // When the first job in the queue was first tried; reset each time a job is done.
  std::chrono::steady_clock::time_point headSince_;
  bool running_ = false;  // the thread is inside a job, which stays at the queue's front
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
