#pragma once
// A list of the enabled components of one kind, so that the systems that
// step or draw them never walk the scene. A component adds itself when it is
// enabled and removes itself when disabled or destroyed; removal swaps the
// last entry into the hole, so the order is not the order of enabling.
// The component keeps its own slot (an int32_t member, -1 when not listed).

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
 public:
  void Add(T* item, int32_t& slot) {
    if (slot >= 0) return;
    slot = static_cast<int32_t>(_items.size());
    _items.push_back(item);
    _slots.push_back(&slot);
  }

  void Remove(int32_t& slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(_items.size())) return;
    const size_t last = _items.size() - 1;
    const size_t hole = static_cast<size_t>(slot);
    if (hole != last) {
      _items[hole] = _items[last];
      _slots[hole] = _slots[last];
      *_slots[hole] = static_cast<int32_t>(hole);
    }
    _items.pop_back();
    _slots.pop_back();
    slot = -1;
  }

  const std::vector<T*>& Items() const { return _items; }
  size_t Size() const { return _items.size(); }

 private:
  std::vector<T*> _items;
  std::vector<int32_t*> _slots;  // where each item keeps its index
};

}  // namespace engine
