#pragma once
// What steers the hero: a direction read once per fixed step. Directions
// are world vectors on the ground plane (x, 0, z) for the combined controls
// the hero uses; the device components report their raw (x right, y up, 0).
// GlobalDirection is the raw device direction behind the last Direction read;
// LastNotZeroDirection the last Direction that was not zero.

#include "engine/core/Math.h"

class IPlayerControls {
 public:
  virtual ~IPlayerControls() = default;
  virtual engine::Vector3 LastNotZeroDirection() const = 0;
  // May recompute on every read (the combined controls do).
  virtual engine::Vector3 Direction() = 0;
  virtual engine::Vector3 GlobalDirection() const = 0;
};
