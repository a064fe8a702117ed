/*
 * Builds unit vectors from cross products; parallel input ends as the zero vector.
 */
#include "game/foundation/Vector3Extension.h"

namespace Base::Tools {

engine::Vector3 Vector3Extension::GetNormal(const engine::Vector3& a, const engine::Vector3& b,
                                            const engine::Vector3& c) {
  return engine::SafeNormalize(glm::cross(b - a, c - a));
}

// Example: (0, 0, 1) gives (0, -1, 0).
engine::Vector3 Vector3Extension::GetPerpendicular(const engine::Vector3& d) {
  return engine::SafeNormalize(glm::cross(d, engine::Vector3(-1, 0, 0)));
}

}  // namespace Base::Tools
