/*
 * Stores each value before raising its event, so a listener that reads the state back sees the new
 * one.
 */
#include "game/combat/PlayerEntityData.h"

PlayerEntityData::PlayerEntityData(float hp) : EntityData(hp) {
  SetXp(0);
  SetLevel(1);
  SetSoftCurrency(0);
}

void PlayerEntityData::SetLevel(int level) {
  _level = level;
  OnLevelChange.Invoke(level);
}

void PlayerEntityData::SetXp(float xp) {
  _xp = xp;
  OnXpChange.Invoke(xp);
}

void PlayerEntityData::SetSoftCurrency(int value) {
  _softCurrency = value;
  OnSoftCurrencyChange.Invoke(static_cast<float>(value));
}

HeroData NewHeroData(std::shared_ptr<HeroConfig> config) {
  // Built without a state first, because the starting health is read from its attributes.
  HeroData data(std::move(config), nullptr);
  data.SetCurrentState(std::make_shared<PlayerEntityData>(data.Attributes()->MaxHealthBase()));
  return data;
}
