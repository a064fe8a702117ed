#pragma once
// The choice between a gold and a health reward, shown at a level-up when
// nothing is left to upgrade. Init formats the two descriptions once per run
// ("{0}" becomes the reward) and makes the run's two reward objects, which
// serve every later level-up. A click (or the key 1 for gold, 2 for health,
// while this screen is on top) closes it and hands the reward on, as the
// level-up screen does (UIUpgradeChoiceScreen).

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/config/GameConfig.h"
#include "game/config/GoldPerk.h"
#include "game/config/HealthPerk.h"
#include "game/config/UpgradeInfo.h"
#include "game/ui/run/UIPerkUpgradeButton.h"
#include "game/ui/run/UIUpgradeChoiceScreen.h"

class UIMaxLevelUpgradeSelection : public UIUpgradeChoiceScreen {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Init(const GameConfig& gameConfig);
  void Show() override;

  UIPerkUpgradeButton* GoldButton() const { return _goldButton.Get(); }
  UIPerkUpgradeButton* HealthButton() const { return _healthButton.Get(); }
  const std::shared_ptr<GoldPerk>& GoldReward() const { return _goldPerk; }
  const std::shared_ptr<HealthPerk>& HealthReward() const { return _healthPerk; }

  // "{0}" of a description replaced by the amount (every occurrence).
  static std::string Format(const std::string& text, int value);

 private:
  void HandleGoldClick(UIPerkUpgradeButton*);
  void HandleHealthClick(UIPerkUpgradeButton*);
  void Select(std::shared_ptr<IUpgradeConfig> reward);

  engine::Ref<UIPerkUpgradeButton> _goldButton;
  engine::Ref<UIPerkUpgradeButton> _healthButton;
  std::shared_ptr<GoldPerk> _goldPerk;
  std::shared_ptr<HealthPerk> _healthPerk;
};
