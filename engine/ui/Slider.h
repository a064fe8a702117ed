#pragma once
// A value between minValue and maxValue (0 and 1 by default) shown by a fill
// rectangle that spans from the start edge to the value, and a handle placed
// at the value, both by their anchors inside their parents. Pressing or
// dragging on it sets the value from the pointer when it is interactable.
// OnValueChanged is raised with the new value whenever the value changes.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> OnValueChanged;

  void Fields(Archive& a) override;
  void OnEnable() override;
  // Along its own axis, steps the value by a tenth of the range (one for
  // whole numbers) when interactable.
  bool OnNavigate(const Vector2& direction) override;

  float GetValue() const { return _value; }
  // Clamped to the range (and rounded with wholeNumbers).
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float GetNormalizedValue() const;
  void SetNormalizedValue(float n);
  float GetMinValue() const { return _minValue; }
  float GetMaxValue() const { return _maxValue; }
  void SetRange(float minValue, float maxValue);
  bool GetWholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool on);
  Direction GetDirection() const { return _direction; }
  void SetDirection(Direction d);
  RectTransform* GetFillRect() const { return _fillRect.Get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* GetHandleRect() const { return _handleRect.Get(); }
  void SetHandleRect(RectTransform* r);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const Vector2& screen);

  Ref<RectTransform> _fillRect;
  Ref<RectTransform> _handleRect;
  Direction _direction = Direction::LeftToRight;
  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  float _value = 0;
};

}  // namespace engine

HF_ENUM_NAMES(engine::Slider::Direction, {engine::Slider::Direction::LeftToRight, "LeftToRight"},
              {engine::Slider::Direction::RightToLeft, "RightToLeft"},
              {engine::Slider::Direction::BottomToTop, "BottomToTop"},
              {engine::Slider::Direction::TopToBottom, "TopToBottom"});
