#pragma once
// What the level-up and gold-or-health screens share: a chosen upgrade is
// kept while the closing animation (trigger "Hide") plays; when it reports
// its end (OnAnimatorHideAnimationCompleted) the screen hides and then hands
// the choice on through OnUpgradeSelect, so whoever waits for the screen to
// close sees the choice applied in the same frame. Without an animator
// controller the screen closes at once; a closing animation that never
// reports its end is given up after kHideTimeout real seconds, so a frozen
// run is never left waiting on it.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/config/UpgradeInfo.h"
#include "game/foundation/UIScreen.h"

class UIUpgradeChoiceScreen : public UIScreen {
 public:
  static constexpr float kHideTimeout = 2.0f;

  void Fields(engine::Archive& a) override;

  engine::Event<std::shared_ptr<UpgradeInfo>> OnUpgradeSelect;

  void OnAnimatorHideAnimationCompleted();
  // A choice was made and the closing animation plays.
  bool IsClosing() const { return _closing; }

 protected:
  // Forgets any earlier choice; for Show.
  void ResetChoice();
  // Keeps the choice and starts closing (a later click while closing only
  // replaces the choice).
  void CloseWithChoice(std::shared_ptr<UpgradeInfo> choice);

 private:
  engine::Routine CloseAfterTimeout();

  engine::Ref<engine::Animator> _animator;
  std::shared_ptr<UpgradeInfo> _selectedUpgrade;
  bool _closing = false;
};
