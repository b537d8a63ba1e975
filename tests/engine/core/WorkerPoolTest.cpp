// The pool's jobs: every part done once and only once, on any number of threads, for jobs
// handed over one after another (a thread late from one job must take nothing of the next),
// and a job handed over while its caller goes on with other work.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/WorkerPool.h"

namespace {

using engine::WorkerPool;

TEST(WorkerPoolTest, DoesEveryPartOfEveryJobOnce) {
  for (int workers : {0, 1, 3}) {
    WorkerPool pool(workers);
    EXPECT_EQ(pool.workers(), workers);
    for (int job = 0; job < 300; ++job) {
      const int parts = job % 7 == 0 ? 0 : 1 + job % 40;
      std::vector<std::atomic<int>> done(static_cast<std::size_t>(parts) + 1);
      auto work = [&](int part) { done[static_cast<std::size_t>(part)].fetch_add(1); };
      pool.Run(parts, work);
      for (int part = 0; part < parts; ++part)
        ASSERT_EQ(done[static_cast<std::size_t>(part)].load(), 1)
            << workers << " workers, job " << job << ", part " << part;
      ASSERT_EQ(done[static_cast<std::size_t>(parts)].load(), 0);
    }
  }
}

TEST(WorkerPoolTest, DoesAJobWhileItsCallerGoesOn) {
  WorkerPool pool(2);
  std::atomic<bool> release{false};
  std::atomic<int> done{0};
  // The parts wait for the caller, so the caller must get back from Start first.
  auto work = [&](int) {
    while (!release.load()) std::this_thread::yield();
    done.fetch_add(1);
  };
  pool.Start(2, work);
  release.store(true);
  pool.Finish();
  EXPECT_EQ(done.load(), 2);
}

}  // namespace
