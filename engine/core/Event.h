#pragma once
// A multicast callback list. Subscribers are either an (object, member
// function) pair, removed again by the same pair, or a callable, removed by
// the token that Add returned. Raising an empty list does nothing.
//
// Changing the list while it is being raised is safe: a subscriber removed
// during a raise is not called afterwards (not even later in that raise), and
// a subscriber added during a raise is first called by the next raise.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription of one event; 0 is "no subscription".
struct EventToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const EventToken&) const = default;
};

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  EventToken Add(Callback callback) {
    EventToken token{NextId()};
    _subs.push_back({token.id, std::move(callback), nullptr, {}});
    return token;
  }

  // Subscribes obj->method; Remove(obj, method) finds this subscriber again.
  template <class T, class Method>
  EventToken Add(T* obj, Method method) {
    EventToken token{NextId()};
    Sub s{token.id, [obj, method](Args... args) { (obj->*method)(std::forward<Args>(args)...); },
          obj, {}};
    static_assert(sizeof(Method) <= sizeof(s.method));
    std::memcpy(s.method, &method, sizeof(Method));
    s.methodSize = sizeof(Method);
    _subs.push_back(std::move(s));
    return token;
  }

  // Removes one subscription; false when the token is not subscribed.
  bool Remove(EventToken token) {
    for (auto& s : _subs) {
      if (s.id == token.id && s.id != 0) return Drop(s);
    }
    return false;
  }

  // Removes the last subscription of obj->method; false when there is none.
  template <class T, class Method>
  bool Remove(T* obj, Method method) {
    for (auto it = _subs.rbegin(); it != _subs.rend(); ++it) {
      if (it->id != 0 && it->target == obj && it->methodSize == sizeof(Method) &&
          std::memcmp(it->method, &method, sizeof(Method)) == 0) {
        return Drop(*it);
      }
    }
    return false;
  }

  // Removes every subscriber that belongs to obj (member-function subscribers).
  void RemoveAll(const void* obj) {
    for (auto& s : _subs) {
      if (s.id != 0 && s.target == obj) Drop(s);
    }
  }

  void Clear() {
    for (auto& s : _subs) s.id = 0;
    Compact();
  }

  void Invoke(Args... args) {
    if (_subs.empty()) return;
    ++_raising;
    const size_t count = _subs.size();
    for (size_t i = 0; i < count; ++i) {
      if (_subs[i].id == 0) continue;
      // Copy: the callback may add subscribers, which can move the vector.
      Callback cb = _subs[i].callback;
      cb(args...);
    }
    --_raising;
    Compact();
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

  size_t Count() const {
    size_t n = 0;
    for (const auto& s : _subs) n += s.id != 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Sub {
    uint64_t id;
    Callback callback;
    const void* target;
    alignas(std::max_align_t) unsigned char method[32];
    size_t methodSize = 0;
  };

  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }

  bool Drop(Sub& s) {
    s.id = 0;
    Compact();
    return true;
  }

  void Compact() {
    if (_raising > 0) return;
    std::erase_if(_subs, [](const Sub& s) { return s.id == 0; });
  }

  std::vector<Sub> _subs;
  int _raising = 0;
};

}  // namespace engine
