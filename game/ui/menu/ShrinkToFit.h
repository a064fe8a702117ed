#pragma once
// Keeps a piece of the menu whole on a screen too small for it (a phone held
// upright, a short safe area beside a notch): the element is scaled down
// uniformly, never up, until it fits its parent less `_margin` on each side.
//  - An element of its own size (equal anchors) keeps that size and only
//    shrinks.
//  - An element stretched over its parent (a whole screen) is laid out at
//    least `_minimumSize` big (0 on an axis: no minimum), then shrunk so that
//    it still covers the parent exactly: its layout stays as authored for
//    that size, only smaller.
// It follows the parent every frame, so a change of window size is taken up.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ShrinkToFit : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void Update() override { Apply(); }

  // Fits the element to its parent's present size now.
  void Apply();
  float Scale() const { return _scale; }

 private:
  engine::Vector2 _minimumSize{0, 0};  // canvas units, stretched elements only
  float _margin = 0;                   // canvas units
  engine::Vector2 _authoredSizeDelta{0, 0};
  float _scale = 1;
};
