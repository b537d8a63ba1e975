// A few threads that do the parts of one job side by side with the thread that hands it over:
// Run(parts, job) calls job(part) once for each part in [0, parts), each on whichever thread
// takes it first (the caller's among them), and returns when every part is done; Start hands
// a job over and returns at once, for the caller to do other work until Finish, where it helps
// with what is left and waits for the rest. Between jobs the threads sleep on a futex, and the
// caller sleeps the same way in Finish while the last parts are done: nobody spins. Nothing is
// allocated per job, so a frame can hand its work over. One thread hands jobs over.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  // Parts a job can have.
  static constexpr int kMostParts = 0xffff;

  // Threads for a job that splits well: one per core beside the caller's, at most `most`.
  static int WorkersFor(int most);
  static int CoresToRunOn();

  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int workers() const { return static_cast<int>(threads_.size()); }

  template <typename Job>
  void Run(int parts, Job& job) {
    Start(parts, job);
    Finish();
  }
  // `job` must live until Finish; one job at a time, of up to kMostParts parts.
  template <typename Job>
  void Start(int parts, Job& job) {
    StartParts(
        parts, [](void* context, int part) { (*static_cast<Job*>(context))(part); }, &job);
  }
  void Finish();

 private:
  using Call = void (*)(void*, int);

  void StartParts(int parts, Call call, void* context);
  void Work();
  // Does parts of the job of `generation` until none is left untaken.
  void TakeParts(std::uint32_t generation);

  // The job's generation (high 32 bits), its number of parts and the next part to take (16 bits
  // each), in one word: a thread late from one job, which read the word before the next job
  // was handed over, reads that job's parts in it too, and can take none of the next job's.
  std::atomic<std::uint64_t> state_{0};
  std::atomic<std::uint32_t> alarms_{0};  // bumped to wake sleeping threads
  std::atomic<int> unfinished_{0};        // parts not done yet; Finish sleeps on it
  std::atomic<bool> stopping_{false};
  Call call_ = nullptr;
  void* context_ = nullptr;
  std::vector<std::thread> threads_;
};

}  // namespace engine
