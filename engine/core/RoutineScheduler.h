#pragma once
// Runs the timed routines of the engine. Each routine has a slot; a handle is
// (slot, generation) so stale handles are recognised. The engine calls the
// three resume passes at their places in the frame:
//   ResumeFixed      after each fixed step's physics (WaitForFixedUpdate)
//   ResumeFrame      after Update (frames, game and real time, predicates, other routines)
//   ResumeEndOfFrame after drawing (WaitForEndOfFrame)
// A wait never ends in the pass (or, for frame waits, the frame) in which it began.
//
// Each pass resumes its due routines in slot order. The passes do not scan
// every slot: a routine that begins a wait is queued where its kind of wait
// is looked at (game-time waits in a heap by end time, since most routines
// sleep for seconds; fixed-step and end-of-frame waits in their own lists;
// the rest, which must be asked every frame, in one list). A queue entry
// whose slot has moved on since (stopped, reused, waiting for something
// else) is dropped when it comes up.

#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  // Runs the routine at once up to its first wait. Returns its handle (which
  // is already stale when the routine ended without waiting).
  Coroutine Start(Component* owner, Routine routine);
  // Stops a waiting routine; does nothing for a finished or stale handle.
  // A routine that stops itself ends at its next wait.
  void Stop(Coroutine handle);
  bool IsRunning(Coroutine handle) const;
  void StopAllOf(const Component* owner);
  void StopAll();

  void ResumeFixed();
  void ResumeFrame();
  void ResumeEndOfFrame();

  size_t ActiveCount() const { return _active; }

  // For the promise's awaiters.
  Routine::Awaiter BeginWait(Routine::promise_type& p, WaitState wait);
  Routine::Awaiter WaitForChild(Routine::promise_type& p, Routine child);
  Routine::Awaiter WaitForOther(Routine::promise_type& p, Coroutine other);

 private:
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint32_t generation = 1;
    uint32_t pass = 0;          // pass in which the current wait began
    bool active = false;
    bool running = false;
    bool stopRequested = false;
    Coroutine waiter;           // routine waiting for this one to end
    // The owner's routines form a list through their slots, so stopping an
    // owner's routines visits only those (the owner holds the first).
    int32_t prevOfOwner = -1;
    int32_t nextOfOwner = -1;
    // The current wait's kind, end time and start frame, copied from the
    // routine's frame: the passes read these for every routine, and the
    // slots lie together in memory while the routines' frames do not.
    WaitKind kind = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
  };

  Slot* Find(Coroutine handle);
  const Slot* Find(Coroutine handle) const;
  void Resume(int32_t slot);
  void Finish(int32_t slot);
  int32_t SlotOf(const Routine::promise_type& p) const;
  bool Due(const Slot& s) const;

  // A queued wait: the slot, its generation then and, for game time, its end.
  struct Queued {
    double until = 0;
    int32_t slot = -1;
    uint32_t generation = 0;
  };
  void Enqueue(int32_t slot, const Slot& s);
  // The slot still waits as the entry says (kind in `kind`, or any frame
  // wait for WaitKind::None).
  bool StillQueued(const Queued& q, WaitKind kind) const;
  // Sorts the candidates of a pass into slot order, without repeats.
  static void SlotOrder(std::vector<Queued>& due);
  // Puts back the candidates of a pass that are still waiting and were not
  // queued again by a wait that began in it.
  void Requeue(const std::vector<Queued>& due, WaitKind kind, uint32_t pass);
  // One pass over the waits of one kind (fixed step, end of frame): the due
  // ones resumed in slot order, the others queued again.
  void ResumeQueue(std::vector<Queued>& queue, WaitKind kind);
  // The list a pass gathers its candidates in: the one kept from the last
  // pass (for its capacity), emptied. A pass run from inside a resumed
  // routine gets a list of its own.
  std::vector<Queued> TakeDueList();

  std::vector<Slot> _slots;
  std::vector<Queued> _timed;       // min-heap on `until`
  std::vector<Queued> _frameWaits;  // real time, next frame, predicates, other routines
  std::vector<Queued> _fixedWaits;
  std::vector<Queued> _endWaits;
  std::vector<Queued> _due;         // a pass's candidates, kept for the next pass
  std::vector<int32_t> _free;
  std::vector<Coroutine> _stopping;  // StopAllOf's list, kept between calls
  size_t _active = 0;
  uint32_t _pass = 1;
};

}  // namespace engine
