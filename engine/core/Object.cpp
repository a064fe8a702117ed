#include "engine/core/Object.h"

#include <vector>

namespace engine {

// Slot 0 stays empty so that a default handle never resolves. Main thread only.
struct ObjectTable {
  std::vector<Object::TableSlot> slots{Object::TableSlot{}};
  std::vector<uint32_t> free;

  // After every change of the slots' storage.
  void Publish() {
    Object::s_slots = slots.data();
    Object::s_slotCount = static_cast<uint32_t>(slots.size());
  }
  ~ObjectTable() {
    Object::s_slots = nullptr;
    Object::s_slotCount = 0;
  }
};

namespace {

ObjectTable& Objects() {
  static ObjectTable table;
  return table;
}

int g_nextInstanceId = 1;

}  // namespace

Object::Object() : _instanceId(g_nextInstanceId++) {
  ObjectTable& t = Objects();
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    t.Publish();
  }
  t.slots[slot].object = this;
  _handle = {slot, t.slots[slot].generation};
}

Object::~Object() {
  ObjectTable& t = Objects();
  TableSlot& s = t.slots[_handle.slot];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(_handle.slot);
}

}  // namespace engine
