#pragma once
// One offer button of the level-up screens: title, description, the level
// the upgrade would give, the offer's picture in a frame (the weapon frame
// for weapons, the perk frame for everything else), and the key that picks
// it when a keyboard is present. A click raises OnClick with the button.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/UpgradeType.h"
#include "game/foundation/UIBase.h"

class UIPerkUpgradeButton : public UIBase {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;

  void Setup(const std::string& title, const std::string& description, const std::string& level,
             const std::string& icon, ::UpgradeType perkType);

  std::string Title() const;
  void SetTitle(const std::string& text);
  std::string Description() const;
  void SetDescription(const std::string& text);
  std::string LevelNumber() const;
  void SetLevelNumber(const std::string& text);
  // The hint of the key that picks this offer ("1"); empty hides nothing.
  void SetHotkey(const std::string& text);

  // Clicks the offer as the pointer would (keyboard choice, tests).
  void Click();

  engine::Event<UIPerkUpgradeButton*> OnClick;
  int32_t Index = 0;
  ::UpgradeType UpgradeType = ::UpgradeType::None;

 private:
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _description;
  engine::Ref<engine::Text> _levelNumber;
  engine::Ref<engine::Text> _hotkey;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _iconBackground;
  std::string _passivePerkBackground;
  std::string _weaponPerkBackground;
  engine::Ref<engine::Button> _button;
  engine::EventToken _clickToken;
};
