#pragma once
// Implemented by the component on an experience-crystal template's root
// object that knows the crystal's size (the crystal pick-up itself), so that
// the prefabs configuration can map sizes to templates without depending on
// the arena's code.

#include "game/config/XPCrystalType.h"

class IXPTypeSource {
 public:
  virtual ~IXPTypeSource() = default;
  virtual XPCrystalType XPType() const = 0;
};
