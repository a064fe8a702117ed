#pragma once
// The level-up screen: up to three offers as buttons, in the offers' order,
// each equally likely to be among them when more than three are given. A
// click (or the key 1, 2 or 3 while this screen is on top) closes it and
// hands the offer clicked last on (UIUpgradeChoiceScreen). The screen works
// while the run is frozen: it reads keys each frame and waits for nothing in
// game time.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/config/UpgradeInfo.h"
#include "game/ui/run/UIPerkUpgradeButton.h"
#include "game/ui/run/UIUpgradeChoiceScreen.h"

class UIUpgradeSelection : public UIUpgradeChoiceScreen {
 public:
  static constexpr int kButtons = 3;

  void Fields(engine::Archive& a) override;
  // Makes the three buttons from the template child and removes the template.
  void Awake() override;
  void Update() override;

  void Show(const std::vector<std::shared_ptr<UpgradeInfo>>& infos);
  using UIUpgradeChoiceScreen::Show;

  const std::vector<UIPerkUpgradeButton*>& Buttons() const { return _buttons; }
  const std::vector<std::shared_ptr<UpgradeInfo>>& CurrentUpgrades() const { return _currentUpgrades; }
  // Picks the offer of button index as a click on it would.
  void Choose(int index);

 private:
  void HandleButtonClick(UIPerkUpgradeButton* button);

  engine::Ref<UIPerkUpgradeButton> _buttonPrefab;
  engine::Ref<engine::Transform> _layoutParent;
  std::vector<UIPerkUpgradeButton*> _buttons;
  std::vector<std::shared_ptr<UpgradeInfo>> _currentUpgrades;
};
