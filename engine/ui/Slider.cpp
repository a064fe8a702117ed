/*
 * Keeps a value inside its range and shows it through the anchors of the fill and handle. Input
 * from navigation and the pointer becomes a value or a fraction of the range and ends in Set,
 * which clamps, stores, moves the visuals and then notifies. Loading is the exception: it writes
 * the value directly, and OnEnable brings the visuals in line.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Fields(Archive& a) {
  Selectable::Fields(a);
  a.Field("fillRect", _fillRect);
  a.Field("handleRect", _handleRect);
  a.Field("direction", _direction);
  a.Field("minValue", _minValue);
  a.Field("maxValue", _maxValue);
  a.Field("wholeNumbers", _wholeNumbers);
  a.Field("value", _value);
  if (a.IsLoading()) {
    // std::clamp needs a lower bound not above the upper one, so the range is put right before the
    // value is clamped.
    if (_maxValue < _minValue) {
      a.Error(a.FieldPath("maxValue"), "is below minValue");
      _maxValue = _minValue;
    }
    _value = Clamp(_value);
  }
}

bool Slider::OnNavigate(const Vector2& direction) {
  const bool horizontal = _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
  const float along = horizontal ? direction.x : direction.y;
  // Diagonal input is declined along with input across the axis, so the focus can move instead.
  if (along == 0 || (horizontal ? direction.y : direction.x) != 0) return false;
  if (!IsInteractable()) return false;
  const bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
  const float step = _wholeNumbers ? 1.0f : (_maxValue - _minValue) / 10.0f;
  SetValue(_value + (along > 0 ? step : -step) * (reversed ? -1.0f : 1.0f));
  // Still true at the end of the range, so pushing on there does not move the focus.
  return true;
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  v = std::clamp(v, _minValue, _maxValue);
  return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
  const float v = Clamp(value);
  // Compared after clamping: setting 5 on a 0 to 1 slider that stands at 1 raises nothing. The
  // visuals move before the event, so listeners find them up to date.
  const bool changed = v != _value;
  _value = v;
  UpdateVisuals();
  if (changed && notify) OnValueChanged.Invoke(_value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::GetNormalizedValue() const {
  if (_maxValue - _minValue <= 0) return 0;
  return (_value - _minValue) / (_maxValue - _minValue);
}

void Slider::SetNormalizedValue(float n) { SetValue(_minValue + std::clamp(n, 0.0f, 1.0f) * (_maxValue - _minValue)); }

void Slider::SetRange(float minValue, float maxValue) {
  _minValue = std::min(minValue, maxValue);
  _maxValue = std::max(minValue, maxValue);
  // Needed even when the value stays inside the new range, since its fraction changes: 0.5 goes
  // from halfway to a quarter when 0 to 1 becomes 0 to 2.
  SetValue(_value);
}

void Slider::SetWholeNumbers(bool on) {
  _wholeNumbers = on;
  SetValue(_value);
}

void Slider::SetDirection(Direction d) {
  _direction = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  _fillRect = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  _handleRect = r;
  UpdateVisuals();
}

// Writes anchors along the value's axis and keeps the other axis's. At a fraction of 0.25 the fill
// spans 0 to 0.25 with the handle at 0.25; reversed, the fill spans 0.75 to 1 with the handle at
// 0.75.
void Slider::UpdateVisuals() {
  const int axis = _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
  const bool reverse = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
  const float n = GetNormalizedValue();
  if (RectTransform* fill = _fillRect.Get()) {
    Vector2 amin = fill->GetAnchorMin(), amax = fill->GetAnchorMax();
    amin[axis] = reverse ? 1 - n : 0;
    amax[axis] = reverse ? 1 : n;
    fill->SetAnchors(amin, amax);
  }
  if (RectTransform* handle = _handleRect.Get()) {
    Vector2 amin = handle->GetAnchorMin(), amax = handle->GetAnchorMax();
    amin[axis] = amax[axis] = reverse ? 1 - n : n;
    handle->SetAnchors(amin, amax);
  }
}

void Slider::SetFromPointer(const Vector2& screen) {
  // The area the value runs over: the handle's parent, else the fill's, else
  // the slider itself.
  RectTransform* area = nullptr;
  if (RectTransform* h = _handleRect.Get()) area = h->GetParentRect();
  if (!area) {
    if (RectTransform* f = _fillRect.Get()) area = f->GetParentRect();
  }
  if (!area) area = GetComponent<RectTransform>();
  Vector2 local;
  if (!area || !area->ScreenToLocalPoint(screen, local)) return;
  const Rect r = area->GetRect();
  const int axis = _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
  const float size = r.Size()[axis];
  if (size <= 0) return;
  // Coordinates are relative to the area's pivot, so its minimum is subtracted: 200 wide with a
  // centred pivot starts at -100, and a point at -50 gives 0.25, or 0.75 when reversed. Points
  // beyond the edges give the ends.
  float n = std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f);
  if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  e.useDragThreshold = false;
  SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  SetFromPointer(e.position);
}

}  // namespace engine
