#pragma once
// The description bubble of the pause screen's perk list. Show places the
// bubble at a list entry as it is authored (hanging below it, the arrow on
// its top edge pointing up); when that would take it out of the bottom of
// its panel, it stands above the entry instead, mirrored (arrow below,
// pointing down), so it never leaves the panel over the screen's edge or the
// buttons under the list. It keeps 50 pixels clear of both screen edges
// (and of both edges of its panel),
// opens it ("PopUp"), leaves it open for _delayBeforePopDown seconds of real
// time and closes it ("PopDown"); a second Show stops the running sequence
// and starts over. It runs while the game is frozen: every wait counts real
// time or frames. Without an animator controller the bubble opens and
// closes at once (its scale 1 and 0) instead of waiting for the animations.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class PerksDescription : public engine::Component {
 public:
  static constexpr float kEdgeMargin = 50;  // screen pixels

  void Fields(engine::Archive& a) override;
  void OnDisable() override;

  engine::Coroutine Show(engine::RectTransform* perkTransform, const std::string& description);
  void RebindAnimator();

  void OnPopupAnimationCompleted() { _popupAnimCompleted = true; }
  void OnPopdownAnimationCompleted() { _popdownAnimCompleted = true; }

  std::string Text() const { return _text ? _text->GetText() : ""; }
  bool IsRunning() const;

  // The horizontal shift, in screen pixels, that keeps a bubble centred at x
  // and w wide 50 pixels clear of both edges of a screen screenWidth wide:
  // right first, then left, both from the one measurement.
  static float EdgeShift(float x, float w, float screenWidth);

 private:
  engine::Routine ShowSequence(engine::Ref<engine::RectTransform> perkTransform, std::string description);
  bool HasAnimation() const;

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Text> _text;
  engine::Ref<engine::RectTransform> _arrow;
  float _delayBeforePopDown = 2;
  bool _popupAnimCompleted = false;
  bool _popdownAnimCompleted = false;
  engine::Coroutine _showCoroutine;
  // The authored (hanging) placement of the bubble and its arrow.
  bool _placementKnown = false;
  engine::Vector2 _anchor, _pivot, _arrowAnchor, _arrowPosition;
};
