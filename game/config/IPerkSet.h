#pragma once
// An upgradable set with one entry per level (perk sets and weapon sets), so
// that screens can show both alike. Levels passed to GetIcon and
// GetDescription are entry indices from 0 and are not clamped: an index past
// the last entry raises std::out_of_range.

#include <cstdint>
#include <string>

class IPerkSet {
 public:
  virtual ~IPerkSet() = default;
  // Sprite name of the entry at index level.
  virtual const std::string& GetIcon(int32_t level) const = 0;
  virtual const std::string& Name() const = 0;
  virtual const std::string& GetDescription(int32_t level) const = 0;
  // The number of levels (entries).
  virtual int32_t MaxLevel() const = 0;
};
