/*
 * Credits gold to the hero's run state on collection, then raises the event; each update also
 * steps the idle motion.
 */
#include "game/arena/CurrencyCollectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "game/combat/PlayerEntityData.h"
#include "game/progress/HeroData.h"

void CurrencyCollectable::Fields(engine::Archive& a) {
  Collectable::Fields(a);
  a.Field("_value", _value);
}

void CurrencyCollectable::Awake() {
  Collectable::Awake();
  _idleMotion.Find(*GetGameObject());
}

void CurrencyCollectable::Collect(HeroData& data) {
  PlayerEntityData& state = *data.CurrentState();
  // With a value of 5 and a boost of 1.5 the product 7.5 gives 7; huge products and totals stop at
  // int's limits.
  const int gained = engine::SaturatingCast<int>(data.Attributes()->GoldBoosMod() * static_cast<float>(_value));
  state.SetSoftCurrency(engine::SaturatingAdd(state.SoftCurrency(), gained));
  _onCollect.Invoke(this);
}

void CurrencyCollectable::ManualUpdate() {
  Collectable::ManualUpdate();
  _idleMotion.Step();
}
