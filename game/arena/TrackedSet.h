#pragma once
// The arena's registry of living enemies or lying pick-ups, keyed by the
// scene object's instance id: add, remove and look-up in constant time, and
// a dense list to walk every frame. Removal moves the last entry into the
// gap, so the walk order changes, but the same sequence of calls always
// gives the same order (runs stay reproducible).
//
// Removing while a walk is under way (ForEach) only clears the entry; the
// list closes up after the walk, so no entry is skipped or visited twice.
// Entries are weak handles: one whose object was destroyed is dropped.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

template <class T>
class TrackedSet {
 public:
  // Adds, or replaces the entry under the same id.
  void Add(int id, T* item) {
    if (auto it = _index.find(id); it != _index.end()) {
      _items[it->second] = {id, engine::Ref<T>(item)};
      return;
    }
    _index.emplace(id, _items.size());
    _items.push_back({id, engine::Ref<T>(item)});
  }

  // False when nothing is tracked under the id.
  bool Remove(int id) {
    auto it = _index.find(id);
    if (it == _index.end()) return false;
    const size_t slot = it->second;
    _index.erase(it);
    if (_walking > 0) {
      _items[slot].id = kRemoved;
      _holes = true;
    } else {
      Fill(slot);
    }
    return true;
  }

  bool Contains(int id) const { return _index.count(id) != 0; }
  size_t Count() const { return _index.size(); }
  bool Empty() const { return _index.empty(); }

  void Clear() {
    _index.clear();
    if (_walking > 0) {
      for (auto& e : _items) e.id = kRemoved;
      _holes = true;
    } else {
      _items.clear();
    }
  }

  // Calls f(T&) for every live entry, in list order.
  template <class F>
  void ForEach(F&& f) {
    ++_walking;
    const size_t count = _items.size();
    for (size_t i = 0; i < count; ++i) Visit(i, f);
    --_walking;
    if (_walking == 0 && _holes) Compact();
  }

  // ForEach with a look ahead: prefetch(const T&) is called on the entry
  // `ahead` places further on (live, not yet visited), so that it can ask
  // for the memory that f will read there; the item itself is asked for
  // twice as far ahead. T must be complete here.
  template <class F, class P>
  void ForEach(F&& f, P&& prefetch, size_t ahead) {
    ++_walking;
    const size_t count = _items.size();
    for (size_t i = 0; i < count; ++i) {
      if (i + 2 * ahead < count) {
        // The whole item, up to 8 lines: an update reads fields all over it.
        const char* far = static_cast<const char*>(_items[i + 2 * ahead].item.Address());
        constexpr size_t kLines = sizeof(T) < 512 ? (sizeof(T) + 63) / 64 : 8;
        if (far) {
          for (size_t line = 0; line < kLines; ++line) __builtin_prefetch(far + 64 * line);
        }
      }
      if (i + ahead < count && _items[i + ahead].id != kRemoved) {
        if (const T* next = _items[i + ahead].item.Get()) prefetch(*next);
      }
      Visit(i, f);
    }
    --_walking;
    if (_walking == 0 && _holes) Compact();
  }

  // The live entries, in list order.
  std::vector<T*> Items() const {
    std::vector<T*> out;
    out.reserve(_items.size());
    for (const auto& e : _items) {
      if (e.id == kRemoved) continue;
      if (T* item = e.item.Get()) out.push_back(item);
    }
    return out;
  }

 private:
  static constexpr int kRemoved = -0x7fffffff;
  struct Entry {
    int id;
    engine::Ref<T> item;
  };

  // One step of a walk: calls f on the entry at i when it is live.
  template <class F>
  void Visit(size_t i, F& f) {
    if (_items[i].id == kRemoved) return;
    T* item = _items[i].item.Get();
    if (!item) {
      Remove(_items[i].id);  // destroyed behind the registry's back
      return;
    }
    f(*item);
  }

  // Moves the last entry into the slot and shortens the list.
  void Fill(size_t slot) {
    const size_t last = _items.size() - 1;
    if (slot != last) {
      _items[slot] = std::move(_items[last]);
      if (_items[slot].id != kRemoved) _index[_items[slot].id] = slot;
    }
    _items.pop_back();
  }

  // Closes the gaps left by removals during a walk, in the same way.
  void Compact() {
    _holes = false;
    for (size_t i = 0; i < _items.size();) {
      if (_items[i].id == kRemoved) {
        Fill(i);
      } else {
        ++i;
      }
    }
  }

  std::vector<Entry> _items;
  std::unordered_map<int, size_t> _index;  // id -> slot in _items
  int _walking = 0;
  bool _holes = false;
};
