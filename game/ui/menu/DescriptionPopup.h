#pragma once
// The description bubble of the perk store. Show places it on a card, keeps
// it 50 screen pixels clear of the screen's sides (its arrow stays on the
// card), lets it pop up, waits, and pops it down again; a second Show stops
// the first one and starts over. The two animations of its animator (on the
// triggers "PopUp" and "PopDown") report their ends through animation
// events. The bubble's object stays active; hidden means scaled to 0.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class DescriptionPopup : public engine::Component {
 public:
  // Keeps the bubble this many screen pixels away from the screen's sides.
  static constexpr float kScreenMargin = 50.0f;

  void Fields(engine::Archive& a) override;
  void OnDisable() override;

  engine::Coroutine Show(engine::RectTransform* perkTransform, const std::string& description);
  void OnPopupAnimationCompleted() { _popupAnimCompleted = true; }
  void OnPopdownAnimationCompleted() { _popdownAnimCompleted = true; }
  void RebindAnimator();

  std::string Text() const { return _text ? _text->GetText() : std::string(); }
  engine::RectTransform* Arrow() const { return _arrow.Get(); }
  bool IsShowing() const;
  // The card the bubble was placed on last, or null.
  engine::RectTransform* ShownOn() const { return _shownOn.Get(); }
  float DelayBeforePopDown() const { return _delayBeforePopDown; }

 private:
  engine::Routine Showing(engine::Ref<engine::RectTransform> perkTransform, std::string description);

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::RectTransform> _arrow;
  engine::Ref<engine::Text> _text;
  float _delayBeforePopDown = 2;
  bool _popupAnimCompleted = false;
  bool _popdownAnimCompleted = false;
  engine::Coroutine _showCoroutine;
  engine::Ref<engine::RectTransform> _shownOn;
};
