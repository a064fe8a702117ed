#pragma once
// One camera's projection, frozen for a pass: its placement, its vertical
// field of view and its pixel rectangle on the screen. Camera space follows
// the transform: x along the camera's right, y along its up, depth along its
// forward (positive in front). Viewport points run 0..1 over the camera's
// rectangle from its bottom-left corner; screen points are pixels with y up
// (see Screen); draw points are SDL's pixels with y down.

#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

struct CameraView {
  Vector3 position{0, 0, 0};
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
  Vector3 forward{0, 0, 1};
  float tanHalfFov = 0.364f;  // tan of half the vertical field of view
  float aspect = 16.0f / 9.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Vector4 pixelRect{0, 0, 1280, 720};  // x, y (from the bottom), width (z), height (w)
  float screenHeight = 720;

  // x, y in viewport units, z = depth in world units (negative: behind).
  Vector3 WorldToViewport(const Vector3& world) const {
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
  // The world point at viewport (x, y) and depth z.
  Vector3 ViewportToWorld(const Vector3& viewport) const;
  Vector3 ViewportToScreen(const Vector3& vp) const {
    return Vector3(pixelRect.x + vp.x * pixelRect.z, pixelRect.y + vp.y * pixelRect.w, vp.z);
  }
  Vector3 ScreenToViewport(const Vector3& screen) const;
  // Ray from the near plane through the viewport point.
  Ray ViewportRay(const Vector2& viewport) const;

  // Draw pixels (y down) of a world point; z = depth.
  // Inline: a render pass asks it for every sprite.
  Vector3 WorldToDraw(const Vector3& world) const {
    const Vector3 s = ViewportToScreen(WorldToViewport(world));
    return Vector3(s.x, screenHeight - s.y, s.z);
  }
  // Pixels covered by one world unit at that depth, on a plane facing the camera.
  float PixelsPerUnit(float depth) const { return pixelRect.w / (2.0f * depth * tanHalfFov); }
};

}  // namespace engine
