#pragma once
// Timed routines: C++20 coroutines started on a component (or on the engine
// itself) and resumed by the engine once per frame.
//
//   Routine Blink(float period) {
//     while (true) { Toggle(); co_await WaitForSeconds(period); }
//   }
//   Coroutine handle = StartCoroutine(Blink(0.5f));
//
// A routine runs at once up to its first wait. The waits:
//   WaitForSeconds(s)         game time; stands still while the time scale is 0
//   WaitForSecondsRealtime(s) real time
//   NextFrame()               resumes on the next frame, after Update
//   WaitForFixedUpdate()      after the next fixed step (with its physics)
//   WaitForEndOfFrame()       after this frame is drawn
//   WaitUntil(f) / WaitWhile(f)  checked once per frame, whatever the time scale
//   co_await handle           until another routine ends
//   co_await SomeRoutine()    starts it on the same owner and waits for its end
// Deactivating or destroying the owner's object drops its routines; stopping
// a finished (or stale) handle does nothing. An exception leaving a routine is
// logged as an error and ends that routine and the routines waiting for it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Component;
class RoutineScheduler;

// A handle to a started routine. Carries a generation so that a handle to a
// finished routine never reaches a later routine in the same slot.
struct Coroutine {
  int32_t slot = -1;
  uint32_t generation = 0;
  explicit operator bool() const { return slot >= 0; }
  bool operator==(const Coroutine&) const = default;
};

enum class WaitKind : uint8_t {
  None,
  GameTime,
  RealTime,
  NextFrame,
  FixedUpdate,
  EndOfFrame,
  Until,
  While,
  Routine,
};

struct WaitForSeconds { float seconds; };
struct WaitForSecondsRealtime { float seconds; };
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil { std::function<bool()> predicate; };
struct WaitWhile { std::function<bool()> predicate; };

// What a suspended routine waits for.
struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;        // game or real time
  int64_t frame = 0;       // frame in which the wait began
  std::function<bool()> predicate;
  Coroutine child;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Awaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    int32_t slot = -1;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitForFixedUpdate);
    Awaiter await_transform(WaitForEndOfFrame);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(WaitWhile w);
    Awaiter await_transform(Coroutine other);
    Awaiter await_transform(Routine&& child);
    Awaiter await_transform(Routine& child) { return await_transform(std::move(child)); }
  };

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_handle) _handle.destroy();
      _handle = o._handle;
      o._handle = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  Handle Release() {
    Handle h = _handle;
    _handle = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(_handle); }

 private:
  Handle _handle;
};

}  // namespace engine
