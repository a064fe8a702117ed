#pragma once
// The detail panel of the hero store: portrait, name, starting health and
// damage, starting weapon, and one of three buttons - buy (the price, in
// the not-enough-money colour and locked when the gold is short), select
// (an owned hero), or the marker of the selected hero. Buying pays, adds the
// hero to the owned ones and saves, then selects it (a second save) and
// gives a medium vibration; selecting saves. After a purchase HeroSelected
// comes before HeroBought. Only the buy button's state guards the gold.
//
// Open only switches elements on; Close switches them off, so the panel is
// closed before another hero is opened.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Hero;
class HeroConfig;
class ISaveManager;
class ProgressData;
class VibrationManager;

class HeroPanel : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Awake() override;
  void OnDestroy() override;

  void Init(ProgressData* progress, ISaveManager* saveManager);
  void Open(Hero* hero);
  void Close();
  void BuyHero();
  void SelectHero();

  Hero* OpenedHero() const { return _openedHero.Get(); }
  bool IsOpen() const { return GetGameObject()->IsActiveSelf(); }
  engine::Button* BuyButton() const { return _buyButton.Get(); }
  engine::Button* SelectButton() const { return _selectButton.Get(); }
  engine::Button* SelectedButton() const { return _selectedButton.Get(); }
  engine::Button* CloseButton() const { return _closeButton.Get(); }
  engine::Text* BuyButtonText() const { return _buyButtonText.Get(); }
  std::string HealthText() const { return _healthText ? _healthText->GetText() : ""; }
  std::string DamageText() const { return _damageText ? _damageText->GetText() : ""; }
  std::string WeaponName() const { return _weaponNameText ? _weaponNameText->GetText() : ""; }
  std::string WeaponIcon() const { return _weaponIcon ? _weaponIcon->GetSprite() : ""; }
  const engine::Color& NotEnoughMoneyColor() const { return _notEnoughMoneyColor; }

  engine::Event<Hero*> HeroBought;
  engine::Event<Hero*> HeroSelected;

  // A number in its shortest form: 100 as "100", 12.5 as "12.5".
  static std::string ShortNumber(float value);

 private:
  ProgressData* _progress = nullptr;
  ISaveManager* _saveManager = nullptr;
  VibrationManager* _vibrationManager = nullptr;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::Text> _healthText;
  engine::Ref<engine::Text> _damageText;
  engine::Ref<engine::Image> _weaponIcon;
  engine::Ref<engine::Text> _weaponNameText;
  engine::Ref<engine::Button> _buyButton;
  engine::Ref<engine::Text> _buyButtonText;
  engine::Color _notEnoughMoneyColor{0.85f, 0.2f, 0.2f, 1};
  engine::Ref<engine::Button> _selectButton;
  engine::Ref<engine::Button> _selectedButton;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<Hero> _openedHero;
  engine::EventToken _buyToken, _selectToken, _closeToken;
};
