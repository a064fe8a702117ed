#pragma once
// Two vector helpers of the kit. Normalising gives the zero vector for a
// length of 0.00001 or less, so degenerate input never fails.

#include "engine/core/Math.h"

namespace Base::Tools {

class Vector3Extension {
 public:
  // Unit normal of the triangle a, b, c: (b - a) x (c - a), normalised.
  static engine::Vector3 GetNormal(const engine::Vector3& a, const engine::Vector3& b,
                                   const engine::Vector3& c);
  // direction x (-1, 0, 0), normalised: perpendicular to the direction and the X axis.
  static engine::Vector3 GetPerpendicular(const engine::Vector3& direction);
  static engine::Vector3 GetPerpendicular(const engine::Vector3& a, const engine::Vector3& b) {
    return GetPerpendicular(b - a);
  }
};

}  // namespace Base::Tools
