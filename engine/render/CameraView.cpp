/*
 * Undoes the projection of CameraView's inline methods: viewport points with a depth go back to
 * world points, pixels to viewport units, and viewport points become rays.
 */
#include "engine/render/CameraView.h"

#include <glm/geometric.hpp>

namespace engine {

Vector3 CameraView::ViewportToWorld(const Vector3& vp) const {
  const float ndcX = vp.x * 2.0f - 1.0f;
  const float ndcY = vp.y * 2.0f - 1.0f;
  const float z = vp.z;
  // At depth z the view reaches z * tanHalfFov upwards and aspect times that sideways.
  return position + right * (ndcX * z * tanHalfFov * aspect) + up * (ndcY * z * tanHalfFov) + forward * z;
}

Vector3 CameraView::ScreenToViewport(const Vector3& s) const {
  // An empty rectangle divides by 1 rather than 0.
  const float w = pixelRect.z > 0 ? pixelRect.z : 1.0f;
  const float h = pixelRect.w > 0 ? pixelRect.w : 1.0f;
  return Vector3((s.x - pixelRect.x) / w, (s.y - pixelRect.y) / h, s.z);
}

Ray CameraView::ViewportRay(const Vector2& vp) const {
  const float ndcX = vp.x * 2.0f - 1.0f;
  const float ndcY = vp.y * 2.0f - 1.0f;
  const Vector3 dir = glm::normalize(right * (ndcX * tanHalfFov * aspect) + up * (ndcY * tanHalfFov) + forward);
  Ray ray;
  ray.direction = dir;
  // dot(dir, forward) is the cosine of the angle off axis, so slanted rays start further out and
  // still begin on the near plane: at 60 degrees, 0.3 becomes 0.6.
  ray.origin = position + dir * (nearClip / glm::dot(dir, forward));
  return ray;
}

}  // namespace engine
