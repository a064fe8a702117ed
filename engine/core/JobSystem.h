#pragma once
// The engine's job system: parallel loops over index ranges on oneTBB's
// worker threads. The calling (main) thread takes part and waits until the
// whole loop is done, so a loop ends within the frame that starts it.
//
// A loop hands out work in batches of consecutive indices; a body must write
// only the data of its own indices, and then the result does not depend on
// how many threads run it or in which order the batches come.

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>

namespace engine {

class JobSystem {
 public:
  // Threads the loops may use, the calling thread included; 0 (the start
  // value) means every hardware thread. Call it from the main thread,
  // between loops.
  static void SetThreadCount(int threads);
  // The threads the loops use now (at least 1).
  static int ThreadCount();
  static int HardwareThreads();

  // body(begin, end) for every batch [begin, end) of batchSize indices of
  // [0, count) (the last one may be shorter), spread over the threads. Each
  // batch is one piece of work that a thread takes whole.
  template <class Body>
  static void ParallelFor(int count, int batchSize, Body&& body) {
    if (count <= 0) return;
    batchSize = std::max(1, batchSize);
    const int batches = (count + batchSize - 1) / batchSize;
    Arena().execute([&] {
      tbb::parallel_for(
          tbb::blocked_range<int>(0, batches, 1),
          [&](const tbb::blocked_range<int>& r) {
            for (int b = r.begin(); b != r.end(); ++b) {
              body(b * batchSize, std::min(count, (b + 1) * batchSize));
            }
          },
          tbb::simple_partitioner());
    });
  }

 private:
  static tbb::task_arena& Arena();
};

}  // namespace engine
