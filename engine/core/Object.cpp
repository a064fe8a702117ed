/*
 * Gives each object a slot in a growing table and retires its handle when it ends, even if the
 * slot is used again.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace detail {
constinit const ObjectSlot* g_objectSlots = nullptr;
constinit uint32_t g_objectSlotCount = 0;
}  // namespace detail

namespace {

using Slot = detail::ObjectSlot;

// Slot 0 stays empty so that a default handle never resolves. Main thread only.
struct Table {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> free;
};

Table& Objects() {
  static Table table;
  return table;
}

int g_nextInstanceId = 1;

}  // namespace

Object::Object() : _instanceId(g_nextInstanceId++) {
  Table& t = Objects();
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    // Growth may move the storage, so the copies that Resolve reads are refreshed; reusing a slot
    // changes neither.
    detail::g_objectSlots = t.slots.data();
    detail::g_objectSlotCount = static_cast<uint32_t>(t.slots.size());
  }
  t.slots[slot].object = this;
  _handle = {slot, t.slots[slot].generation};
}

Object::~Object() {
  Table& t = Objects();
  Slot& s = t.slots[_handle.slot];
  s.object = nullptr;
  // Handle {5, 1} stops matching once slot 5 reaches generation 2.
  ++s.generation;
  t.free.push_back(_handle.slot);
}

}  // namespace engine
