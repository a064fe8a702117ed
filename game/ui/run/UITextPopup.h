#pragma once
// One floating number over the world (damage dealt, taken or healed): it
// follows a world point on screen, rising by its offset curve and growing
// and fading by its scale curve, both read at the seconds of game time
// since it was shown. Its rectangle is anchored at the lower-left corner of
// a parent that covers the canvas, so its anchored position is the point's
// screen position in canvas units. An outline label behind the number (a
// dark copy of its text, optional) keeps it readable on grass and on snow;
// it fades with the number.
//
// A number has no update of its own. Under a layer of floating numbers (the
// run's interface has one) it is a record of that layer from Show to its
// hiding, drawn from the layer's digit atlas with the others in one batch;
// its own labels and rectangle are then not laid out at all. Elsewhere it is
// placed where it is laid out (its placer, see engine::UILayoutPass). Either
// way thousands of numbers cost the simulation nothing from frame to frame.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingNumbers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/UIBase.h"
#include "game/foundation/AnimationCurve.h"

class UITextPopup : public UIBase {
 public:
  void Fields(engine::Archive& a) override;
  void OnDisable() override;
  void OnDestroy() override;
  // Places the number for the time since it was shown: position, scale, alpha.
  void Place();

  // Sets the point to follow and the start time, then shows the number.
  void Show(const engine::Vector3& worldPosition);
  using UIBase::Show;

  const std::string& Text() const;
  void SetText(const std::string& text);
  engine::Color Color() const;
  void SetColor(const engine::Color& color);
  const engine::Vector3& TargetPosition() const { return targetPosition; }
  // The layer that draws it while shown, or null (laid out as a label).
  engine::FloatingNumbers* Layer() const { return _layer.Get(); }

  engine::Vector3 targetPosition{0, 0, 0};

 private:
  void Place(bool fresh);
  // What the layer draws it with: its labels and its curves, sampled. The
  // id comes from the layer, made once for every copy of the same number.
  int StyleOn(engine::FloatingNumbers& layer) const;
  // The labels shown, back to front, with their rectangles about the pivot.
  struct LabelSource {
    const engine::Text* text = nullptr;
    bool tinted = false;
    engine::Rect rect;
  };
  int LabelSources(LabelSource (&out)[2]) const;
  void Withdraw();

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Text> _outline;
  // Found when first shown, not every frame: thousands of numbers may be up at once.
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Canvas> _canvas;
  AnimationCurve _offsetCurve;
  AnimationCurve _scaleCurve;
  float _startTime = 0;
  engine::Ref<engine::FloatingNumbers> _layer;
  bool _layerSought = false;
  int _style = -1;
  uint32_t _number = 0;  // its record in _layer while shown
};
