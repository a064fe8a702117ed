/*
 * Turns a camera component's settings into projections, and keeps the list of enabled cameras from
 * which the main one is picked. Each conversion between world, viewport and screen takes a fresh
 * CameraView snapshot from View() and lets it do the arithmetic, so a changed transform, clip
 * plane or screen size counts from the next call. The pixel size feeds the aspect ratio, which in
 * turn feeds the vertical angle. Enabling adds the camera to the shared registry; disabling or
 * destroying takes it out.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

ComponentRegistry<Camera>& Camera::Registry() {
  // A function-local static is built on first use, so no camera can reach the registry before it
  // exists.
  static ComponentRegistry<Camera> registry;
  return registry;
}

// The registry holds raw pointers to the camera and to its _slot, so both must be gone before the
// memory is. After OnDisable the slot is -1 and this does nothing.
Camera::~Camera() { Registry().Remove(_slot); }

void Camera::Fields(Archive& a) {
  a.Field("fieldOfView", _fieldOfView).Range(1.0f, 179.0f);
  a.Field("nearClip", _nearClip).Min(0.001f);
  a.Field("farClip", _farClip).Min(0.01f);
  a.Field("viewportRect", _viewportRect);
  a.Field("background", _background);
  a.Field("clear", _clear);
  a.Field("depth", _depth);
  a.Field("cullingMask", _cullingMask);
  a.Field("main", _main);
  a.Field("minHorizontalFieldOfView", _minHorizontalFieldOfView).Range(0.0f, 170.0f);
  a.Field("targetTexture", _targetTexture);
  a.Field("blendTime", _blendTime).Min(0.0f);
  a.Field("blendStyle", _blendStyle);
  // The single-field limits can't compare two fields, so the pair is checked once both are read.
  // Near 5 with far 2 reports an error and carries on with far 1005.
  if (a.IsLoading() && _farClip <= _nearClip) {
    a.Error(a.FieldPath("farClip"), "must lie beyond nearClip");
    _farClip = _nearClip + 1000.0f;
  }
}

void Camera::OnEnable() { Registry().Add(this, _slot); }
void Camera::OnDisable() { Registry().Remove(_slot); }

// Returns null when no enabled camera qualifies. The lowest instance ID is searched for because
// the registry swaps entries on removal, so its first item means nothing.
Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : Registry().Items()) {
    if (!c->_main || c->_targetTexture) continue;
    if (!best || c->GetInstanceID() < best->GetInstanceID()) best = c;
  }
  return best;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  _nearClip = std::max(0.001f, nearClip);
  // Uses the near plane as already clamped, so far always ends up beyond it: (0, 0) gives 0.001
  // and 0.002.
  _farClip = std::max(_nearClip + 0.001f, farClip);
}

float Camera::PixelWidth() const {
  if (_targetTexture) return static_cast<float>(_targetTexture->Width());
  // At least one pixel, so that a collapsed viewport rectangle can't make Aspect() divide by zero.
  return std::max(1.0f, _viewportRect.z * Screen::Width());
}
float Camera::PixelHeight() const {
  if (_targetTexture) return static_cast<float>(_targetTexture->Height());
  return std::max(1.0f, _viewportRect.w * Screen::Height());
}

float Camera::TanHalfVerticalFov() const {
  const float vertical = std::tan(glm::radians(_fieldOfView) * 0.5f);
  if (_minHorizontalFieldOfView <= 0) return vertical;
  // A narrow (portrait) view opens up vertically until it spans at least
  // the least horizontal angle.
  const float horizontal = std::tan(glm::radians(_minHorizontalFieldOfView) * 0.5f);
  // Dividing by the aspect turns a horizontal tangent into a vertical one. With 40 degrees
  // vertical (0.364) and at least 60 horizontal (0.577), an aspect of 0.5 gives 1.155, about 98
  // degrees; at 16:9 it gives 0.325, so 0.364 stays.
  return std::max(vertical, horizontal / Aspect());
}
float Camera::Aspect() const { return PixelWidth() / PixelHeight(); }

CameraView Camera::View() const {
  CameraView v;
  const Transform* t = GetTransform();
  // Without a transform the view sits at the origin, unrotated, looking along +z.
  const Quaternion rot = t ? t->GetRotation() : QuaternionIdentity();
  v.position = t ? t->GetPosition() : Vector3(0);
  v.right = rot * Vector3(1, 0, 0);
  v.up = rot * Vector3(0, 1, 0);
  v.forward = rot * Vector3(0, 0, 1);
  v.tanHalfFov = TanHalfVerticalFov();
  v.aspect = Aspect();
  v.nearClip = _nearClip;
  v.farClip = _farClip;
  if (_targetTexture) {
    v.pixelRect = Vector4(0, 0, PixelWidth(), PixelHeight());
    v.screenHeight = PixelHeight();
  } else {
    v.pixelRect = Vector4(_viewportRect.x * Screen::Width(), _viewportRect.y * Screen::Height(), PixelWidth(),
                          PixelHeight());
    // The height of the whole screen, not of the rectangle: WorldToDraw flips y about it after the
    // rectangle's offset has been added.
    v.screenHeight = static_cast<float>(Screen::Height());
  }
  return v;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const CameraView v = View();
  return v.ViewportToScreen(v.WorldToViewport(world));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return View().WorldToViewport(world); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const CameraView v = View();
  return v.ViewportToWorld(v.ScreenToViewport(screen));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const { return View().ViewportToWorld(viewport); }
Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const { return View().ScreenToViewport(screen); }
Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const { return View().ViewportToScreen(viewport); }

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const CameraView v = View();
  // The depth of 0 is a filler; a ray needs only x and y.
  const Vector3 vp = v.ScreenToViewport(Vector3(screen, 0));
  return v.ViewportRay(Vector2(vp.x, vp.y));
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const { return View().ViewportRay(viewport); }

bool Camera::ScreenPointToGround(const Vector2& screen, Vector3& point, float height) const {
  return ScreenPointToRay(screen).IntersectGround(point, height);
}

bool Camera::ViewportPointToGround(const Vector2& viewport, Vector3& point, float height) const {
  return ViewportPointToRay(viewport).IntersectGround(point, height);
}

}  // namespace engine
