/*
 * Turns the moves of one captured pointer into a direction. OnPointerDown claims the pointer and
 * places the background, OnDrag computes _input and moves the handle, and ReleaseNow resets both
 * from either OnPointerUp or OnDisable. _pointerId is the whole pressed state: events of other
 * pointers are dropped by comparing with it.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FloatingJoystick::Fields(Archive& a) {
  a.Field("background", _background);
  a.Field("handle", _handle);
  a.Field("handleRange", _handleRange).Min(0.0f);
  a.Field("deadZone", _deadZone).Range(0.0f, 1.0f);
  a.Field("axisOptions", _axisOptions);
  a.Field("snapX", _snapX);
  a.Field("snapY", _snapY);
}

void FloatingJoystick::Awake() { RequireRectTransform(this); }

void FloatingJoystick::Start() {
  if (RectTransform* bg = _background.Get()) bg->GetGameObject()->SetActive(false);
}

void FloatingJoystick::OnDisable() {
  // Disabling in mid-press releases the stick, so the direction does not stay set and listeners
  // still get OnRelease.
  if (IsPressed()) ReleaseNow();
}

void FloatingJoystick::SetDeadZone(float d) { _deadZone = std::clamp(d, 0.0f, 1.0f); }
void FloatingJoystick::SetHandleRange(float r) { _handleRange = std::max(0.0f, r); }

void FloatingJoystick::OnPointerDown(PointerEventData& e) {
  if (IsPressed()) return;
  _pointerId = e.pointerId;
  e.useDragThreshold = false;
  if (RectTransform* bg = _background.Get()) {
    // The background's centre jumps to the press, in its parent's space.
    Vector2 local;
    RectTransform* parent = bg->GetParentRect();
    if (parent && parent->ScreenToLocalPoint(e.position, local)) bg->PlacePivotAt(local);
    bg->GetGameObject()->SetActive(true);
  }
  // The press counts as the first drag sample. The background has to be placed and shown before
  // this, since OnDrag measures from its centre, and OnPress comes last so that listeners read the
  // new direction.
  OnDrag(e);
  OnPress.Invoke();
}

float FloatingJoystick::Snap(float value, int axis, const Vector2& input) const {
  if (value == 0) return 0;
  // With a single axis the sign alone decides.
  if (_axisOptions != AxisOptions::Both) return value > 0 ? 1.0f : -1.0f;
  // Angle between the input and straight up, 0..180 degrees.
  const float angle = std::acos(std::clamp(input.y / std::max(glm::length(input), 1e-6f), -1.0f, 1.0f)) *
                      57.2957795f;
  // Each component is zero within 22.5 degrees of the other axis, which makes eight sectors: 10
  // degrees right of up gives (0, 1), 30 degrees gives (1, 1).
  if (axis == 0) return (angle < 22.5f || angle > 157.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
  return (angle > 67.5f && angle < 112.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
}

void FloatingJoystick::OnDrag(PointerEventData& e) {
  if (e.pointerId != _pointerId) return;
  RectTransform* bg = _background.Get();
  if (!bg) return;
  // Centre and radius of the background on screen.
  const Rect world = bg->GetWorldRect();
  const glm::mat4 m = bg->LocalToScreen();
  // The matrix's translation column is where the background's local origin lands on screen.
  const Vector2 centre(m[3][0], m[3][1]);
  const Vector2 radius = world.Size() * 0.5f;
  if (radius.x <= 0 || radius.y <= 0) return;
  Vector2 input = (e.position - centre) / radius;
  // The unused axis is cleared before the length is taken, so it affects neither the dead zone nor
  // the clamp.
  if (_axisOptions == AxisOptions::Horizontal) input.y = 0;
  if (_axisOptions == AxisOptions::Vertical) input.x = 0;
  const float length = glm::length(input);
  // With radius 100 and dead zone 0.1, an offset of 5 pixels gives 0 and one of 150 gives 1.
  if (length < _deadZone) {
    input = Vector2(0, 0);
  } else if (length > 1) {
    input /= length;
  }
  _input = input;
  // Both calls judge the unsnapped input, so snapping x does not change the angle used for y. A
  // snapped diagonal is longer than 1.
  if (_snapX) _input.x = Snap(input.x, 0, input);
  if (_snapY) _input.y = Snap(input.y, 1, input);
  // On a background 200 units wide, an input of 0.5 with range 1 moves the handle 50 units.
  if (RectTransform* handle = _handle.Get()) {
    // The handle moves in the background's own units.
    handle->SetAnchoredPosition(_input * bg->GetRect().Size() * 0.5f * _handleRange);
  }
}

void FloatingJoystick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != _pointerId) return;
  ReleaseNow();
}

void FloatingJoystick::ReleaseNow() {
  // State is cleared before OnRelease fires, so listeners see an unpressed stick with zero
  // direction.
  _pointerId = kNoPointer;
  _input = Vector2(0, 0);
  if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition(Vector2(0, 0));
  if (RectTransform* bg = _background.Get()) bg->GetGameObject()->SetActive(false);
  OnRelease.Invoke();
}

}  // namespace engine
