#pragma once
// One floating number over the world (damage dealt, taken or healed): it
// follows a world point on screen, rising by its offset curve and growing
// and fading by its scale curve, both read at the seconds of game time
// since it was shown. Its rectangle is anchored at the lower-left corner of
// a parent that covers the canvas, so its anchored position is the point's
// screen position in canvas units.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/UIBase.h"
#include "game/foundation/AnimationCurve.h"

class UITextPopup : public UIBase {
 public:
  void Fields(engine::Archive& a) override;
  void LateUpdate() override;

  // Sets the point to follow and the start time, then shows the number.
  void Show(const engine::Vector3& worldPosition);
  using UIBase::Show;

  const std::string& Text() const;
  void SetText(const std::string& text);
  engine::Color Color() const;
  void SetColor(const engine::Color& color);
  const engine::Vector3& TargetPosition() const { return targetPosition; }

  engine::Vector3 targetPosition{0, 0, 0};

 private:
  engine::Ref<engine::Text> _text;
  // Found when shown, not every frame: thousands of numbers may be up at once.
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Canvas> _canvas;
  AnimationCurve _offsetCurve;
  AnimationCurve _scaleCurve;
  float _startTime = 0;
};
