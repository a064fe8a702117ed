#pragma once
// The level-up screen: up to three offers as buttons, in the offers' order,
// each equally likely to be among them when more than three are given. A
// click (or the key 1, 2 or 3 while this screen is on top) plays the closing
// animation (trigger "Hide"); when it ends (OnAnimatorHideAnimationCompleted)
// the screen hides and then hands the offer clicked last on through
// OnUpgradeSelect. The screen works while the run is frozen: it reads keys
// each frame and waits for nothing in game time. Without an animator
// controller it closes at once; a closing animation that never reports its
// end is given up after kHideTimeout real seconds.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/config/UpgradeInfo.h"
#include "game/foundation/UIScreen.h"
#include "game/ui/run/UIPerkUpgradeButton.h"

class UIUpgradeSelection : public UIScreen {
 public:
  static constexpr int kButtons = 3;
  static constexpr float kHideTimeout = 2.0f;

  void Fields(engine::Archive& a) override;
  // Makes the three buttons from the template child and removes the template.
  void Awake() override;
  void Update() override;

  void Show(const std::vector<std::shared_ptr<UpgradeInfo>>& infos);
  using UIScreen::Show;

  engine::Event<std::shared_ptr<UpgradeInfo>> OnUpgradeSelect;

  const std::vector<UIPerkUpgradeButton*>& Buttons() const { return _buttons; }
  const std::vector<std::shared_ptr<UpgradeInfo>>& CurrentUpgrades() const { return _currentUpgrades; }
  // Picks the offer of button index as a click on it would.
  void Choose(int index);
  void OnAnimatorHideAnimationCompleted();
  // A choice was made and the closing animation plays.
  bool IsClosing() const { return _closing; }

 private:
  void HandleButtonClick(UIPerkUpgradeButton* button);
  engine::Routine CloseAfterTimeout();

  engine::Ref<engine::Animator> _animator;
  engine::Ref<UIPerkUpgradeButton> _buttonPrefab;
  engine::Ref<engine::Transform> _layoutParent;
  std::vector<UIPerkUpgradeButton*> _buttons;
  std::vector<std::shared_ptr<UpgradeInfo>> _currentUpgrades;
  std::shared_ptr<UpgradeInfo> _selectedUpgrade;
  bool _closing = false;
};
