/*
 * Runs coroutines by keeping each in a slot and queueing that slot by what it waits for. A
 * co_await lands in await_transform, which records the wait and queues the slot; the passes for
 * frame, fixed step and end of frame later take entries out and resume the routines that are due.
 * A routine that ends frees its slot and wakes the one waiting for it. Resuming can start or end
 * other routines and move _slots, so references to slots do not outlive it. Entries of stopped
 * routines stay queued and are recognised as stale by their generation.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// --- awaiters ---------------------------------------------------------------

namespace {
// The end is an absolute time: at game time 12 a wait of 0.5 s ends at 12.5. Kinds without a clock
// pass 0, which Due does not look at.
WaitState TimedWait(WaitKind kind, double until) {
  WaitState w;
  w.kind = kind;
  w.until = until;
  return w;
}
}  // namespace

Routine::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  return scheduler->BeginWait(*this, TimedWait(WaitKind::GameTime, Time::State().time + w.seconds));
}
Routine::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  return scheduler->BeginWait(*this,
                              TimedWait(WaitKind::RealTime, Time::State().realTime + w.seconds));
}
Routine::Awaiter Routine::promise_type::await_transform(NextFrame) {
  return scheduler->BeginWait(*this, TimedWait(WaitKind::NextFrame, 0));
}
Routine::Awaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
  return scheduler->BeginWait(*this, TimedWait(WaitKind::FixedUpdate, 0));
}
Routine::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
  return scheduler->BeginWait(*this, TimedWait(WaitKind::EndOfFrame, 0));
}
Routine::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  WaitState s;
  s.kind = WaitKind::Until;
  s.predicate = std::move(w.predicate);
  return scheduler->BeginWait(*this, std::move(s));
}
Routine::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
  WaitState s;
  s.kind = WaitKind::While;
  s.predicate = std::move(w.predicate);
  return scheduler->BeginWait(*this, std::move(s));
}
Routine::Awaiter Routine::promise_type::await_transform(Coroutine other) {
  return scheduler->WaitForOther(*this, other);
}
Routine::Awaiter Routine::promise_type::await_transform(Routine&& child) {
  return scheduler->WaitForChild(*this, std::move(child));
}

// --- scheduler --------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed directly rather than through Finish, so no waiting routine is resumed
  // during teardown.
  for (auto& s : _slots) {
    if (s.active && s.handle) s.handle.destroy();
  }
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  int32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<int32_t>(_slots.size());
    _slots.emplace_back();
  }
  Slot& s = _slots[index];
  s.handle = routine.Release();
  s.owner = owner;
  s.active = true;
  s.running = false;
  s.stopRequested = false;
  s.waiter = {};
  s.kind = WaitKind::None;
  // The promise needs these before the first resume, because the first co_await already uses the
  // scheduler and slot.
  s.handle.promise().owner = owner;
  s.handle.promise().scheduler = this;
  s.handle.promise().slot = index;
  ++_active;
  s.prevOfOwner = -1;
  s.nextOfOwner = -1;
  if (owner) {
    ++owner->_routineCount;
    // New routines go to the head of the owner's list, which is linked by slot index because
    // _slots may move.
    s.nextOfOwner = owner->_firstRoutine;
    if (s.nextOfOwner >= 0) _slots[s.nextOfOwner].prevOfOwner = index;
    owner->_firstRoutine = index;
  }
  // Taken before Resume, which may move _slots or even finish the routine; the caller then gets a
  // handle that is already stale.
  Coroutine handle{index, s.generation};
  Resume(index);
  return handle;
}

RoutineScheduler::Slot* RoutineScheduler::Find(Coroutine h) {
  if (h.slot < 0 || h.slot >= static_cast<int32_t>(_slots.size())) return nullptr;
  Slot& s = _slots[h.slot];
  return (s.active && s.generation == h.generation) ? &s : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(Coroutine h) const {
  return const_cast<RoutineScheduler*>(this)->Find(h);
}

bool RoutineScheduler::IsRunning(Coroutine h) const {
  const Slot* s = Find(h);
  return s && !s->stopRequested;
}

void RoutineScheduler::Stop(Coroutine h) {
  Slot* s = Find(h);
  if (!s) return;
  // A routine that is executing cannot have its frame destroyed under it, so it is only marked and
  // Resume finishes it once control returns.
  if (s->running) {
    s->stopRequested = true;  // ends when it next suspends
    return;
  }
  Finish(h.slot);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  if (!owner || owner->_routineCount == 0) return;
  // Handles first: stopping one may end or start others (a waiting routine
  // goes on), and a stale handle is then simply not found.
  const size_t begin = _stopping.size();
  for (int32_t i = owner->_firstRoutine; i >= 0; i = _slots[i].nextOfOwner) {
    _stopping.push_back({i, _slots[i].generation});
  }
  // All are marked first, so that a routine of this owner that waits for
  // another of its routines ends with it instead of going on when it ends.
  for (size_t k = begin; k < _stopping.size(); ++k) {
    if (Slot* s = Find(_stopping[k]); s && !s->running) s->stopRequested = true;
  }
  for (size_t k = begin; k < _stopping.size(); ++k) {
    if (Slot* s = Find(_stopping[k])) {
      if (s->running) {
        s->stopRequested = true;  // ends when it next suspends
      } else {
        Finish(_stopping[k].slot);
      }
    }
  }
  _stopping.resize(begin);
}

void RoutineScheduler::StopAll() {
  // The size is read again on each turn, since finishing a routine may resume its waiter, which
  // can start more.
  for (int32_t i = 0; i < static_cast<int32_t>(_slots.size()); ++i) {
    if (_slots[i].active) Stop({i, _slots[i].generation});
  }
}

int32_t RoutineScheduler::SlotOf(const Routine::promise_type& p) const { return p.slot; }

Routine::Awaiter RoutineScheduler::BeginWait(Routine::promise_type& p, WaitState wait) {
  // The frame stamp keeps Due from ending the wait in the frame it began; the pass stamp tells the
  // running pass that this wait is new.
  wait.frame = Time::State().frameCount;
  Slot& s = _slots[p.slot];
  s.pass = _pass;
  // Kind and end are copied into the slot so that queue checks need not read the coroutine's
  // frame.
  s.kind = wait.kind;
  s.until = wait.until;
  s.frame = wait.frame;
  p.wait = std::move(wait);
  Enqueue(p.slot, s);
  return {false};
}

Routine::Awaiter RoutineScheduler::WaitForChild(Routine::promise_type& p, Routine child) {
  const int32_t self = p.slot;
  const Coroutine selfHandle{self, _slots[self].generation};
  Component* owner = p.owner;
  // Runs the child up to its first wait. If it finishes there, WaitForOther no longer finds it and
  // the parent goes on without suspending.
  Coroutine c = Start(owner, std::move(child));
  // Start may have moved _slots, so the parent's slot is looked up again by index.
  return WaitForOther(_slots[selfHandle.slot].handle.promise(), c);
}

Routine::Awaiter RoutineScheduler::WaitForOther(Routine::promise_type& p, Coroutine other) {
  Slot* o = Find(other);
  // Ready at once: the other routine has ended or is about to, so there is nothing to wait for.
  if (!o || o->stopRequested) return {true};
  o->waiter = Coroutine{p.slot, _slots[p.slot].generation};
  WaitState w;
  w.kind = WaitKind::Routine;
  w.child = other;
  return BeginWait(p, std::move(w));
}

void RoutineScheduler::Resume(int32_t index) {
  {
    Slot& s = _slots[index];
    // With no kind set, entries left from the wait now ending fail StillQueued until a new wait
    // begins.
    s.handle.promise().wait.kind = WaitKind::None;
    s.kind = WaitKind::None;
    s.running = true;
    Routine::Handle h = s.handle;
    h.resume();  // may start routines and reallocate _slots
  }
  // The slot is fetched again because the earlier reference may dangle after the resume.
  Slot& s = _slots[index];
  s.running = false;
  if (s.handle.done() || s.stopRequested) Finish(index);
}

// Ends a routine that is not executing, whether it returned, threw or was stopped. The slot is
// released before the frame is destroyed and the waiter woken, as both can run code that calls
// back into the scheduler.
void RoutineScheduler::Finish(int32_t index) {
  Slot& s = _slots[index];
  Routine::Handle h = s.handle;
  const bool failed = static_cast<bool>(h.promise().error);
  if (failed) {
    std::string where = s.owner ? s.owner->GetName() : std::string("the engine");
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      Log::Error("a routine on " + where + " failed: " + e.what());
    } catch (...) {
      Log::Error("a routine on " + where + " failed with an unknown error");
    }
  }
  const Coroutine waiter = s.waiter;
  if (s.owner) {
    --s.owner->_routineCount;
    // Unlinks the slot from its owner's list. With 7, 4, 2 in the list and 4 ending, slot 7 gets 2
    // as next and slot 2 gets 7 as previous.
    if (s.prevOfOwner >= 0) {
      _slots[s.prevOfOwner].nextOfOwner = s.nextOfOwner;
    } else {
      s.owner->_firstRoutine = s.nextOfOwner;
    }
    if (s.nextOfOwner >= 0) _slots[s.nextOfOwner].prevOfOwner = s.prevOfOwner;
  }
  s.prevOfOwner = -1;
  s.nextOfOwner = -1;
  s.handle = {};
  s.active = false;
  s.owner = nullptr;
  s.waiter = {};
  // Makes the handles and queue entries that name the old routine stale before the slot can be
  // taken again.
  ++s.generation;
  --_active;
  _free.push_back(index);
  h.destroy();

  // The routine that waited for this one goes on at once, or, when this one
  // failed, ends with it.
  if (Slot* w = Find(waiter)) {
    // A waiter marked by StopAllOf is left for that loop to finish, so it does not run again
    // first.
    if (!w->running && w->kind == WaitKind::Routine && !w->stopRequested) {
      if (failed) {
        Stop(waiter);
      } else {
        Resume(waiter.slot);
      }
    }
  }
}

bool RoutineScheduler::Due(const Slot& s) const {
  const TimeState& t = Time::State();
  // Even WaitForSeconds(0) begun in frame 10 goes on in frame 11 at the earliest.
  if (s.frame >= t.frameCount) return false;
  switch (s.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return t.time >= s.until;
    case WaitKind::RealTime: return t.realTime >= s.until;
    default: break;
  }
  const WaitState& w = s.handle.promise().wait;
  switch (s.kind) {
    // With an empty predicate WaitUntil never comes due, while WaitWhile ends at its next check.
    case WaitKind::Until: return w.predicate && w.predicate();
    case WaitKind::While: return !w.predicate || !w.predicate();
    case WaitKind::Routine: return !IsRunning(w.child);
    default: return false;
  }
}

namespace {
bool IsFrameWait(WaitKind k) {
  return k == WaitKind::RealTime || k == WaitKind::NextFrame || k == WaitKind::Until || k == WaitKind::While ||
         k == WaitKind::Routine;
}
// Reversed on purpose: the standard heap puts the greatest element in front, so ends of 5 and 2
// leave 2 there.
bool LaterEnd(const auto& a, const auto& b) { return a.until > b.until; }
}  // namespace

void RoutineScheduler::Enqueue(int32_t slot, const Slot& s) {
  const Queued q{s.until, slot, s.generation};
  const auto later = [](const Queued& a, const Queued& b) { return LaterEnd(a, b); };
  // Entries of stopped routines wait in a queue until their turn comes; a
  // queue that has grown far past the live routines is swept.
  const size_t most = 2 * _active + 1024;
  auto add = [&](std::vector<Queued>& queue, WaitKind kind) {
    if (queue.size() >= most) {
      std::erase_if(queue, [&](const Queued& e) { return !StillQueued(e, kind); });
      // Erasing breaks the heap order, which push_heap below relies on.
      if (kind == WaitKind::GameTime) std::make_heap(queue.begin(), queue.end(), later);
    }
    queue.push_back(q);
    if (kind == WaitKind::GameTime) std::push_heap(queue.begin(), queue.end(), later);
  };
  switch (s.kind) {
    case WaitKind::None: return;
    case WaitKind::GameTime: add(_timed, WaitKind::GameTime); return;
    case WaitKind::FixedUpdate: add(_fixedWaits, WaitKind::FixedUpdate); return;
    case WaitKind::EndOfFrame: add(_endWaits, WaitKind::EndOfFrame); return;
    default: add(_frameWaits, WaitKind::None); return;
  }
}

// Tells whether an entry still stands for its routine's present wait. Kind None means the frame
// queue, which mixes several kinds; a game-time entry must also match the end time, so that one
// from an earlier sleep is not taken for the present one.
bool RoutineScheduler::StillQueued(const Queued& q, WaitKind kind) const {
  if (q.slot < 0 || q.slot >= static_cast<int32_t>(_slots.size())) return false;
  const Slot& s = _slots[q.slot];
  if (!s.active || s.generation != q.generation) return false;
  if (kind == WaitKind::None) return IsFrameWait(s.kind);
  return s.kind == kind && (kind != WaitKind::GameTime || s.until == q.until);
}

void RoutineScheduler::SlotOrder(std::vector<Queued>& due) {
  std::sort(due.begin(), due.end(), [](const Queued& a, const Queued& b) { return a.slot < b.slot; });
  // A routine can have two matching entries: one woken by Finish leaves its old entry behind, and
  // a NextFrame wait then adds another. Dropping the repeat keeps it from being handled twice.
  due.erase(std::unique(due.begin(), due.end(), [](const Queued& a, const Queued& b) { return a.slot == b.slot; }),
            due.end());
}

std::vector<RoutineScheduler::Queued> RoutineScheduler::TakeDueList() {
  std::vector<Queued> due;
  // Borrows the buffer kept from the last pass to save an allocation; the pass hands it back when
  // it ends.
  due.swap(_due);
  due.clear();
  return due;
}

void RoutineScheduler::Requeue(const std::vector<Queued>& due, WaitKind kind, uint32_t pass) {
  for (const Queued& q : due) {
    // A wait that began in this pass queued itself.
    if (StillQueued(q, kind) && _slots[q.slot].pass < pass) Enqueue(q.slot, _slots[q.slot]);
  }
}

void RoutineScheduler::ResumeFrame() {
  // input: the queues; game time, real time and the frame count
  // output: in slot order, every routine whose wait (begun in an earlier
  //   frame) is over resumed once; those still waiting queued again
  const uint32_t pass = ++_pass;
  const TimeState& t = Time::State();
  std::vector<Queued> due = TakeDueList();
  // Game time stands still during the pass: what has not ended by now cannot end in it.
  const auto later = [](const Queued& a, const Queued& b) { return LaterEnd(a, b); };
  // The soonest end is in front, so the loop stops at the first wait that lies in the future.
  while (!_timed.empty() && _timed.front().until <= t.time) {
    std::pop_heap(_timed.begin(), _timed.end(), later);
    const Queued q = _timed.back();
    _timed.pop_back();
    if (StillQueued(q, WaitKind::GameTime)) due.push_back(q);
  }
  for (const Queued& q : _frameWaits) {
    if (StillQueued(q, WaitKind::None)) due.push_back(q);
  }
  _frameWaits.clear();
  SlotOrder(due);
  // Resuming may start routines (and reallocate _slots); it never touches `due`.
  for (const Queued& q : due) {
    Slot& s = _slots[q.slot];
    // An earlier routine in this pass may have ended this one. If the slot was taken again
    // meanwhile, its wait began this frame and Due turns it down.
    if (!s.active || s.running) continue;
    if (Due(s)) Resume(q.slot);
  }
  for (const Queued& q : due) {
    if (!StillQueued(q, WaitKind::GameTime) && !StillQueued(q, WaitKind::None)) continue;
    // Entries were taken out above, so a wait that is not over must go back. In pass 8 a stamp of
    // 7 is queued again, while a stamp of 8 means the routine resumed and queued its new wait
    // itself.
    if (_slots[q.slot].pass < pass) Enqueue(q.slot, _slots[q.slot]);
  }
  _due = std::move(due);
}

void RoutineScheduler::ResumeFixed() { ResumeQueue(_fixedWaits, WaitKind::FixedUpdate); }

void RoutineScheduler::ResumeEndOfFrame() { ResumeQueue(_endWaits, WaitKind::EndOfFrame); }

void RoutineScheduler::ResumeQueue(std::vector<Queued>& queue, WaitKind kind) {
  const uint32_t pass = ++_pass;
  std::vector<Queued> due = TakeDueList();
  for (const Queued& q : queue) {
    if (StillQueued(q, kind)) due.push_back(q);
  }
  // Emptied before anything is resumed, because a routine that waits for the same event again adds
  // to this very queue.
  queue.clear();
  SlotOrder(due);
  for (const Queued& q : due) {
    Slot& s = _slots[q.slot];
    // The pass, not the frame, decides here: a routine looping on WaitForFixedUpdate goes on once
    // per call, even with several fixed steps in one frame.
    if (!s.active || s.running || s.pass >= pass) continue;
    if (s.kind == kind) Resume(q.slot);
  }
  Requeue(due, kind, pass);
  _due = std::move(due);
}

}  // namespace engine
