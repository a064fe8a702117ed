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
#include <tbb/task_group.h>

#include <algorithm>
#include <optional>
#include <utility>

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

  // Remembers which thread ran which part of a loop, so that the next loop
  // of the same shape (the same count, batch size and batches per task)
  // gives each thread the same part again while that part's data is still
  // in the thread's cache. Keep one for a loop that runs every frame, or for
  // several loops that walk the same data in the same order. A hint only:
  // the batches and what each one does stay the same.
  class Affinity {
   public:
    Affinity() = default;
    Affinity(const Affinity&) = delete;
    Affinity& operator=(const Affinity&) = delete;

   private:
    friend class JobSystem;
    std::optional<tbb::affinity_partitioner> _partitioner;
    int _arena = 0;  // the arena it learnt on
  };

  // body(begin, end) for every batch [begin, end) of batchSize indices of
  // [0, count) (the last one may be shorter), spread over the threads. Each
  // batch is one piece of work that a thread takes whole; a thread takes
  // runs of about batchesPerTask consecutive batches or more, so that
  // batches too small to pay for their own scheduling share one task. The
  // batches and what each one does are the same for any grouping and
  // thread count.
  template <class Body>
  static void ParallelFor(int count, int batchSize, int batchesPerTask, Affinity& affinity, Body&& body) {
    Loop(count, batchSize, batchesPerTask, affinity, body, static_cast<NoWork*>(nullptr));
  }
  // The same loop, while the calling thread first runs alongside() (work
  // that touches nothing the loop touches) and then helps with what is left
  // of the loop. On one thread, alongside() runs first, then the loop.
  template <class Body, class Alongside>
  static void ParallelForAlongside(int count, int batchSize, int batchesPerTask, Affinity& affinity, Body&& body,
                                   Alongside&& alongside) {
    Loop(count, batchSize, batchesPerTask, affinity, body, &alongside);
  }
  // The same for a loop that runs once, or seldom.
  template <class Body>
  static void ParallelFor(int count, int batchSize, int batchesPerTask, Body&& body) {
    Affinity once;
    ParallelFor(count, batchSize, batchesPerTask, once, std::forward<Body>(body));
  }
  template <class Body>
  static void ParallelFor(int count, int batchSize, Body&& body) {
    ParallelFor(count, batchSize, 1, std::forward<Body>(body));
  }

 private:
  struct NoWork {
    void operator()() const {}
  };
  template <class Body, class Alongside>
  static void Loop(int count, int batchSize, int batchesPerTask, Affinity& affinity, Body& body,
                   Alongside* alongside) {
    batchSize = std::max(1, batchSize);
    const int batches = count > 0 ? (count + batchSize - 1) / batchSize : 0;
    const int grain = std::max(1, batchesPerTask);
    auto run = [&](int first, int last) {
      for (int b = first; b != last; ++b) body(b * batchSize, std::min(count, (b + 1) * batchSize));
    };
    if (batches <= grain) {
      // One task at most: no other thread could help.
      if (alongside) (*alongside)();
      run(0, batches);
      return;
    }
    tbb::task_arena& arena = Arena();
    if (!affinity._partitioner || affinity._arena != _arenasMade) {
      affinity._partitioner.emplace();  // what it learnt was for other threads
      affinity._arena = _arenasMade;
    }
    auto loop = [&] {
      tbb::parallel_for(
          tbb::blocked_range<int>(0, batches, grain),
          [&](const tbb::blocked_range<int>& r) { run(r.begin(), r.end()); }, *affinity._partitioner);
    };
    if (!alongside) {
      arena.execute(loop);
      return;
    }
    arena.execute([&] {
      tbb::task_group group;
      group.run(loop);
      (*alongside)();
      group.wait();
    });
  }

  static tbb::task_arena& Arena();
  // Counts the arenas made, so an Affinity knows when its arena is gone.
  static inline int _arenasMade = 0;
};

}  // namespace engine
