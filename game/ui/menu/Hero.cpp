/*
 * Factory::Create makes a card, gives it its hero template and fills portrait and name from the
 * template's configuration. Awake links the button to the Clicked event, and OnDestroy unlinks it
 * by the stored token.
 */
#include "game/ui/menu/Hero.h"

#include "engine/core/Engine.h"
#include "game/config/GameConfig.h"
#include "game/config/HeroConfig.h"

void Hero::Fields(engine::Archive& a) {
  a.Field("_icon", _icon);
  a.Field("_nameText", _nameText);
  a.Field("_button", _button);
}

void Hero::Awake() {
  if (auto* b = _button.Get()) _clickToken = b->OnClick.Add([this] { Button_OnClick(); });
}

void Hero::OnDestroy() {
  if (auto* b = _button.Get(); b && _clickToken) b->OnClick.Remove(_clickToken);
  _clickToken = {};
}

const HeroConfig* Hero::Config() const { return GameConfig::HeroConfigOf(_playerPrefab.Get()); }

Hero* Hero::Factory::Create(const Hero* heroPrefab, engine::AssetRef<engine::Template> playerPrefab) {
  if (!heroPrefab) return nullptr;
  Hero* card = engine::Instantiate(heroPrefab);
  if (!card) return nullptr;
  // This must come before Config(), which looks the configuration up through _playerPrefab on each
  // call.
  card->_playerPrefab = std::move(playerPrefab);
  if (const HeroConfig* c = card->Config()) {
    if (card->_icon) card->_icon->SetSprite(c->Icon());
    if (card->_nameText) card->_nameText->SetText(c->Name());
  }
  return card;
}
