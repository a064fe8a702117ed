/*
 * Open fills the panel from the hero's configuration and picks one of the three buttons from the
 * player's data; BuyHero and SelectHero change that data, save, and then redraw by calling Close
 * and Open. Init has to supply the progress first: without it or a current player, Open leaves the
 * contents as they were, and buying and selecting do nothing. _openedHero carries the hero from
 * Open to the button handlers.
 */
#include "game/ui/menu/HeroPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/core/Injector.h"
#include "game/config/HeroConfig.h"
#include "game/config/WeaponSetConfig.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"
#include "game/services/VibrationManager.h"
#include "game/ui/menu/Hero.h"

namespace {

// Switches the button's whole object on or off, unlike SetInteractable, which locks a button that
// stays visible.
void SetShown(engine::Button* button, bool shown) {
  if (button) button->GetGameObject()->SetActive(shown);
}

}  // namespace

void HeroPanel::Fields(engine::Archive& a) {
  a.Field("_icon", _icon);
  a.Field("_nameText", _nameText);
  a.Field("_healthText", _healthText);
  a.Field("_damageText", _damageText);
  a.Field("_weaponIcon", _weaponIcon);
  a.Field("_weaponNameText", _weaponNameText);
  a.Field("_buyButton", _buyButton);
  a.Field("_buyButtonText", _buyButtonText);
  a.Field("_notEnoughMoneyColor", _notEnoughMoneyColor);
  a.Field("_selectButton", _selectButton);
  a.Field("_selectedButton", _selectedButton);
  a.Field("_closeButton", _closeButton);
}

void HeroPanel::Inject(engine::Injector& injector) { _vibrationManager = injector.TryResolve<VibrationManager>(); }

void HeroPanel::Awake() {
  if (auto* b = _buyButton.Get()) _buyToken = b->OnClick.Add([this] { BuyHero(); });
  if (auto* b = _selectButton.Get()) _selectToken = b->OnClick.Add([this] { SelectHero(); });
  if (auto* b = _closeButton.Get()) _closeToken = b->OnClick.Add([this] { Close(); });
}

void HeroPanel::OnDestroy() {
  if (auto* b = _buyButton.Get(); b && _buyToken) b->OnClick.Remove(_buyToken);
  if (auto* b = _selectButton.Get(); b && _selectToken) b->OnClick.Remove(_selectToken);
  if (auto* b = _closeButton.Get(); b && _closeToken) b->OnClick.Remove(_closeToken);
  _buyToken = _selectToken = _closeToken = {};
}

// The panel stores plain pointers and frees neither, so both objects must outlive its use of them.
// A null save manager only skips the saving.
void HeroPanel::Init(ProgressData* progress, ISaveManager* saveManager) {
  _progress = progress;
  _saveManager = saveManager;
}

std::string HeroPanel::ShortNumber(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr. It picks
  // the shorter of plain and exponent notation, so 100000 becomes "1e+05".
  return std::string(buffer, result.ptr);
}

void HeroPanel::Open(Hero* hero) {
  GetGameObject()->SetActive(true);
  const HeroConfig* c = hero ? hero->Config() : nullptr;
  // Set before the early return, so opening with null also clears the previous hero and the button
  // handlers find nothing to act on.
  _openedHero = hero;
  if (!c || !_progress || !_progress->CurrentPlayer) return;
  PlayerData& player = *_progress->CurrentPlayer;
  if (_icon) _icon->SetSprite(c->Icon());
  if (_nameText) _nameText->SetText(c->Name());
  const auto attributes = c->AttributesCopy();
  if (_healthText) _healthText->SetText("HP: " + ShortNumber(attributes->MaxHealthBase()));
  if (_damageText) _damageText->SetText("DMG: " + ShortNumber(attributes->DamageBase()));
  if (const WeaponSetConfig* weapon = c->DefaultWeapon().Get()) {
    // Icon 0 exists only if the set has at least one level.
    if (_weaponIcon && weapon->MaxLevel() > 0) _weaponIcon->SetSprite(weapon->GetIcon(0));
    if (_weaponNameText) _weaponNameText->SetText(weapon->Name());
  }
  if (_buyButtonText) _buyButtonText->SetText(std::to_string(c->Cost()));
  const auto& owned = player.BoughtedHeroes;
  if (std::find(owned.begin(), owned.end(), static_cast<int32_t>(c->Id())) != owned.end()) {
    if (player.SelectedHero == c->Id()) {
      SetShown(_selectedButton.Get(), true);
    } else {
      SetShown(_selectButton.Get(), true);
    }
  } else {
    SetShown(_buyButton.Get(), true);
    // With 300 gold and a price of 500 the button is shown but locked and its price recoloured;
    // with exactly 500 it stays usable.
    if (player.SoftCurrency < c->Cost()) {
      if (_buyButton) _buyButton->SetInteractable(false);
      if (_buyButtonText) _buyButtonText->SetColor(_notEnoughMoneyColor);
    }
  }
}

// Undoes what Open may have changed, including the price colour and the lock. Otherwise a hero the
// player can afford would inherit the locked button of one he could not. _openedHero is kept.
void HeroPanel::Close() {
  GetGameObject()->SetActive(false);
  SetShown(_buyButton.Get(), false);
  if (_buyButtonText) _buyButtonText->SetColor(engine::Color(0, 0, 0, 1));
  if (_buyButton) _buyButton->SetInteractable(true);
  SetShown(_selectButton.Get(), false);
  SetShown(_selectedButton.Get(), false);
}

void HeroPanel::BuyHero() {
  Hero* hero = _openedHero.Get();
  const HeroConfig* c = hero ? hero->Config() : nullptr;
  if (!c || !_progress || !_progress->CurrentPlayer) return;
  PlayerData& player = *_progress->CurrentPlayer;
  // The locked button is the guard a player meets; a press that slips past
  // it (a hero already owned, gold short of the price) buys nothing.
  const auto& owned = player.BoughtedHeroes;
  if (std::find(owned.begin(), owned.end(), static_cast<int32_t>(c->Id())) != owned.end()) {
    engine::Log::Info("hero store: " + c->Name() + " is owned already; nothing is bought");
    return;
  }
  if (player.SoftCurrency < c->Cost()) {
    engine::Log::Info("hero store: " + c->Name() + " costs " + std::to_string(c->Cost()) + " and there is only " +
                      std::to_string(player.SoftCurrency) + " gold; nothing is bought");
    return;
  }
  // The price is widened to 64 bits before it is negated. 800 gold less a price of 500 leaves 300.
  player.SoftCurrency = engine::SaturatingAdd(player.SoftCurrency, -static_cast<int64_t>(c->Cost()));
  player.BoughtedHeroes.push_back(c->Id());
  if (_saveManager) _saveManager->Save();
  // The hero is owned now, so Open takes the select branch; Close has to hide the buy button
  // first, because Open would leave it on.
  Close();
  Open(hero);
  // Works on the _openedHero that Open has just set again, and redraws the panel a second time
  // with the selected marker.
  SelectHero();
  if (_vibrationManager) _vibrationManager->VibrateMedium();
  HeroBought.Invoke(hero);
}

void HeroPanel::SelectHero() {
  Hero* hero = _openedHero.Get();
  const HeroConfig* c = hero ? hero->Config() : nullptr;
  if (!c || !_progress || !_progress->CurrentPlayer) return;
  // Changed before the redraw, because Open compares it with the hero's id to choose between the
  // select button and the marker.
  _progress->CurrentPlayer->SelectedHero = c->Id();
  if (_saveManager) _saveManager->Save();
  Close();
  Open(hero);
  // Raised last, so listeners find the new selection in the player data and the panel already
  // redrawn.
  HeroSelected.Invoke(hero);
}
