/*
 * One thread takes jobs from the front of a queue and removes each only once it answers done, so a
 * job that answers again holds back those behind it. A mutex guards the queue and its flags, and
 * is released while a job runs. One condition variable carries all news, so each waiter rechecks
 * its own condition.
 */
#include "engine/platform/StoreWriter.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// A file held by another program is tried again this often.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

}  // namespace

StoreWriter::~StoreWriter() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool StoreWriter::Queue(Job job) {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread(&StoreWriter::Run, this);
    } catch (const std::system_error&) {
      return false;
    }
  }
  if (jobs_.empty()) headSince_ = std::chrono::steady_clock::now();
  jobs_.push_back(std::move(job));
  lock.unlock();
  changed_.notify_all();
  return true;
}

std::size_t StoreWriter::Flush(std::chrono::milliseconds patience) {
  const auto called = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  for (;;) {
    if (jobs_.empty()) return 0;
    // Progress renews the patience: for a call at 10 s with 2 s of it, a job done at 11 s moves
    // the deadline to 13 s.
    const auto giveUp = std::max(called, headSince_) + patience;
    if (std::chrono::steady_clock::now() >= giveUp) return jobs_.size();
    changed_.wait_until(lock, giveUp);
  }
}

std::size_t StoreWriter::Abandon() {
  std::unique_lock lock(mutex_);
  // Run holds the running job by reference, so it must stay in the queue. With three queued and
  // the first running, two are dropped here, and the result is 2 or 3 depending on whether that
  // one finishes.
  const std::size_t kept = running_ ? 1 : 0;
  const std::size_t dropped = jobs_.size() - kept;
  jobs_.resize(kept);
  changed_.wait(lock, [this] { return !running_; });
  // The one that was running may have been let through, or may still want another try.
  const std::size_t left = jobs_.size();
  jobs_.clear();
  return dropped + left;
}

std::size_t StoreWriter::Waiting() const {
  const std::lock_guard lock(mutex_);
  return jobs_.size();
}

void StoreWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    running_ = true;
    // Stays valid while unlocked, since push_back on a deque moves no element.
    Job& job = jobs_.front();
    lock.unlock();
    const Outcome outcome = job();
    lock.lock();
    running_ = false;
    if (outcome == Outcome::done) {
      jobs_.pop_front();
      headSince_ = std::chrono::steady_clock::now();
    }
    changed_.notify_all();
    // Only stop_ cuts this pause short; a newly queued job does not.
    if (outcome == Outcome::again) changed_.wait_for(lock, kRetryPause, [this] { return stop_; });
  }
}

}  // namespace engine
