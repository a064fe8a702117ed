#include "engine/physics/PairIndex.h"

#include <algorithm>

namespace engine {

uint32_t* PairIndex::Find(uint64_t key) {
  if (_count == 0) return nullptr;
  const size_t mask = _keys.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    if (_keys[i] == key) return &_values[i];
    if (_keys[i] == 0) return nullptr;
  }
}

void PairIndex::Insert(uint64_t key, uint32_t value) {
  if (2 * (_count + 1) > _keys.size()) Grow();
  const size_t mask = _keys.size() - 1;
  size_t i = Home(key);
  while (_keys[i] != 0 && _keys[i] != key) i = (i + 1) & mask;
  if (_keys[i] == 0) ++_count;
  _keys[i] = key;
  _values[i] = value;
}

void PairIndex::Erase(uint64_t key) {
  if (_count == 0) return;
  const size_t mask = _keys.size() - 1;
  size_t i = Home(key);
  while (_keys[i] != key) {
    if (_keys[i] == 0) return;
    i = (i + 1) & mask;
  }
  // Moves back the keys after the hole that their probes would not find past it.
  for (size_t j = (i + 1) & mask; _keys[j] != 0; j = (j + 1) & mask) {
    const size_t home = Home(_keys[j]);
    // Keys whose home lies cyclically in (i, j] stay where they are.
    if (i <= j ? (i < home && home <= j) : (i < home || home <= j)) continue;
    _keys[i] = _keys[j];
    _values[i] = _values[j];
    i = j;
  }
  _keys[i] = 0;
  --_count;
}

void PairIndex::Grow() {
  std::vector<uint64_t> keys(std::max<size_t>(64, _keys.size() * 2), 0);
  std::vector<uint32_t> values(keys.size(), 0);
  keys.swap(_keys);
  values.swap(_values);
  _count = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != 0) Insert(keys[i], values[i]);
  }
}

}  // namespace engine
