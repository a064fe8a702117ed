#pragma once
// A map from the key of a pair of colliders (two registration ids in one
// number, never 0) to a small number (the pair's slot in a table): open
// addressing with linear probing, at most half full, so that finding a pair
// is a look at one or two neighbouring entries.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairIndex {
 public:
  // The value stored for the key (to read or change), or null.
  uint32_t* Find(uint64_t key);
  // Stores the value for the key (replacing one stored before).
  void Insert(uint64_t key, uint32_t value);
  void Erase(uint64_t key);
  size_t Size() const { return _count; }

 private:
  size_t Home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (_keys.size() - 1);
  }
  void Grow();

  std::vector<uint64_t> _keys;  // 0: empty
  std::vector<uint32_t> _values;
  size_t _count = 0;
};

}  // namespace engine
