#pragma once
// An on-screen joystick that appears where the player presses. Its own
// rectangle is the touch area (give it a raycast-target graphic, which may
// be fully transparent); a press inside it moves the background to the
// press and shows it, and dragging moves the handle and sets the direction:
// each component in -1..1, the offset from the background's centre divided
// by the background's radius, zero inside the dead zone (a fraction of the
// radius) and clamped to length 1 outside. Releasing hides the background
// and zeroes the direction. One pointer steers it at a time; other fingers
// pressing the area are ignored until it is released.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class FloatingJoystick : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };

  Event<> OnPress;
  Event<> OnRelease;

  void Fields(Archive& a) override;
  void Awake() override;
  void Start() override;
  void OnDisable() override;

  Vector2 Direction() const { return _input; }
  float Horizontal() const { return _input.x; }
  float Vertical() const { return _input.y; }
  bool IsPressed() const { return _pointerId != kNoPointer; }

  float GetDeadZone() const { return _deadZone; }
  void SetDeadZone(float d);
  float GetHandleRange() const { return _handleRange; }
  void SetHandleRange(float r);
  AxisOptions GetAxisOptions() const { return _axisOptions; }
  void SetAxisOptions(AxisOptions a) { _axisOptions = a; }
  RectTransform* GetBackground() const { return _background.Get(); }
  void SetBackground(RectTransform* r) { _background = r; }
  RectTransform* GetHandle() const { return _handle.Get(); }
  void SetHandle(RectTransform* r) { _handle = r; }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  static constexpr int kNoPointer = -1000;
  void ReleaseNow();
  // -1, 0 or 1 for one component, judged by the direction's angle.
  float Snap(float value, int axis, const Vector2& input) const;

  Ref<RectTransform> _background;
  Ref<RectTransform> _handle;
  float _handleRange = 1;
  float _deadZone = 0;
  AxisOptions _axisOptions = AxisOptions::Both;
  bool _snapX = false;
  bool _snapY = false;
  Vector2 _input{0, 0};
  int _pointerId = kNoPointer;
};

}  // namespace engine

HF_ENUM_NAMES(engine::FloatingJoystick::AxisOptions, {engine::FloatingJoystick::AxisOptions::Both, "Both"},
              {engine::FloatingJoystick::AxisOptions::Horizontal, "Horizontal"},
              {engine::FloatingJoystick::AxisOptions::Vertical, "Vertical"});
