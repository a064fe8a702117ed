// The job system's loops: every batch runs exactly once, with its own
// bounds, however the batches are grouped into tasks and however many
// threads share them; work run alongside a loop is done when it returns.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/JobSystem.h"

namespace {

class JobSystemTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::JobSystem::SetThreadCount(0); }
};

TEST_F(JobSystemTest, EveryBatchRunsOnceWithItsOwnBoundsForAnyGroupingAndThreadCount) {
  struct Case {
    int count, batchSize, batchesPerTask;
  };
  const Case cases[] = {{1000, 5, 4}, {1003, 5, 4}, {7, 5, 4}, {5, 5, 1}, {4096, 64, 1}, {999, 1, 16}, {0, 5, 4}};
  engine::JobSystem::Affinity affinity;  // kept across loops of different shapes
  for (int threads : {1, 3, 8}) {
    engine::JobSystem::SetThreadCount(threads);
    for (const Case& c : cases) {
      for (int run = 0; run < 2; ++run) {  // the second run replays what the first learnt
        std::vector<std::atomic<int>> seen(c.count);
        std::atomic<int> badBounds{0};
        engine::JobSystem::ParallelFor(c.count, c.batchSize, c.batchesPerTask, affinity, [&](int begin, int end) {
          if (begin % c.batchSize != 0 || end - begin > c.batchSize || end <= begin ||
              (end - begin < c.batchSize && end != c.count))
            ++badBounds;
          for (int i = begin; i < end; ++i) ++seen[i];
        });
        EXPECT_EQ(badBounds, 0) << threads << " threads, " << c.count << "/" << c.batchSize;
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(seen[i], 1) << threads << " threads, index " << i;
      }
    }
  }
}

TEST_F(JobSystemTest, WorkAlongsideALoopRunsOnceOnTheCallingThreadBeforeItReturns) {
  for (int threads : {1, 8}) {
    engine::JobSystem::SetThreadCount(threads);
    for (int count : {0, 3, 5000}) {
      std::vector<int> out(count, 0);
      int alongside = 0;
      std::thread::id where;
      engine::JobSystem::Affinity affinity;
      engine::JobSystem::ParallelForAlongside(
          count, 5, 4, affinity,
          [&](int begin, int end) {
            for (int i = begin; i < end; ++i) out[i] = i * 2;
          },
          [&] {
            ++alongside;
            where = std::this_thread::get_id();
          });
      EXPECT_EQ(alongside, 1) << threads << " threads, " << count;
      EXPECT_EQ(where, std::this_thread::get_id());
      for (int i = 0; i < count; ++i) ASSERT_EQ(out[i], i * 2) << threads << " threads, " << i;
    }
  }
}

}  // namespace
