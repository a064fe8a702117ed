#include "engine/core/Routine.h"

#include <new>

namespace engine {

namespace {

// Frames are kept in classes of 64 bytes up to 1 KB; a larger frame, and
// every frame under AddressSanitizer (so that it still sees a routine used
// after its end), goes straight to the heap. A list keeps at most kKept
// frames, so a burst of routines does not hold its memory for good.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 16;
constexpr int kKept = 4096;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeFrame {
  FreeFrame* next;
};

// One set of lists per thread (routines live on the main thread, but nothing
// here needs to know that). Trivially destructible on purpose: a frame may
// end after the thread's other objects are gone; what the lists keep stays
// until the process ends.
struct FrameLists {
  FreeFrame* head[kClasses];
  int count[kClasses];
};
thread_local constinit FrameLists t_lists{};

std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses) return ::operator new(size);
  FrameLists& lists = t_lists;
  if (FreeFrame* f = lists.head[c]) {
    lists.head[c] = f->next;
    --lists.count[c];
    return f;
  }
  return ::operator new((c + 1) * kClass);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  FrameLists& lists = t_lists;
  if (lists.count[c] >= kKept) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = lists.head[c];
  lists.head[c] = f;
  ++lists.count[c];
}

}  // namespace engine
