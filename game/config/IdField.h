#pragma once
// The 16-bit ids of configuration (sets, arenas, heroes, enemies) are read
// through a wide integer, so that a value outside 0..65535 in a content file
// is reported with its file and field instead of wrapping round silently.

#include <cstdint>

#include "engine/core/Archive.h"

inline void IdField(engine::Archive& a, const char* name, uint16_t& id, int min = 0) {
  if (a.Mode() != engine::ArchiveMode::Load && a.Mode() != engine::ArchiveMode::Save) {
    a.Field(name, id);
    return;
  }
  int64_t wide = id;
  a.Field(name, wide).Range(min, 65535);
  id = static_cast<uint16_t>(wide);
}
