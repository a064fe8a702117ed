#include "engine/render/CameraView.h"

#include <glm/geometric.hpp>

namespace engine {

Vector3 CameraView::WorldToViewport(const Vector3& world) const {
  const Vector3 v = world - position;
  const float z = glm::dot(v, forward);
  const float x = glm::dot(v, right);
  const float y = glm::dot(v, up);
  // On the camera plane itself the point has no image; keep it finite.
  const float depth = (z > -1e-6f && z < 1e-6f) ? 1e-6f : z;
  const float ndcX = x / (depth * tanHalfFov * aspect);
  const float ndcY = y / (depth * tanHalfFov);
  return Vector3(ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, z);
}

Vector3 CameraView::ViewportToWorld(const Vector3& vp) const {
  const float ndcX = vp.x * 2.0f - 1.0f;
  const float ndcY = vp.y * 2.0f - 1.0f;
  const float z = vp.z;
  return position + right * (ndcX * z * tanHalfFov * aspect) + up * (ndcY * z * tanHalfFov) + forward * z;
}

Vector3 CameraView::ViewportToScreen(const Vector3& vp) const {
  return Vector3(pixelRect.x + vp.x * pixelRect.z, pixelRect.y + vp.y * pixelRect.w, vp.z);
}

Vector3 CameraView::ScreenToViewport(const Vector3& s) const {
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
  ray.origin = position + dir * (nearClip / glm::dot(dir, forward));
  return ray;
}

Vector3 CameraView::WorldToDraw(const Vector3& world) const {
  const Vector3 s = ViewportToScreen(WorldToViewport(world));
  return Vector3(s.x, screenHeight - s.y, s.z);
}

}  // namespace engine
