#include "engine/core/JobSystem.h"

#include <tbb/info.h>

#include <memory>

namespace engine {

namespace {

int g_threads = 0;  // asked for; 0 = every hardware thread
std::unique_ptr<tbb::task_arena> g_arena;

int Resolved(int threads) { return threads > 0 ? threads : JobSystem::HardwareThreads(); }

}  // namespace

int JobSystem::HardwareThreads() { return std::max(1, tbb::info::default_concurrency()); }

void JobSystem::SetThreadCount(int threads) {
  threads = std::max(0, threads);
  if (threads == g_threads && g_arena) return;
  g_threads = threads;
  g_arena.reset();  // made again, with the new size, by the next loop
}

int JobSystem::ThreadCount() { return Resolved(g_threads); }

tbb::task_arena& JobSystem::Arena() {
  if (!g_arena) {
    // One slot is kept for the calling thread, so a loop of one thread runs
    // on the caller alone.
    g_arena = std::make_unique<tbb::task_arena>(Resolved(g_threads), 1);
    ++_arenasMade;
  }
  return *g_arena;
}

}  // namespace engine
