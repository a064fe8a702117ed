/*
 * Heals the hero by a serialized amount, then announces the pick-up.
 */
#include "game/arena/HPCollectable.h"

#include "game/combat/PlayerEntityData.h"
#include "game/progress/HeroData.h"

void HPCollectable::Fields(engine::Archive& a) {
  Collectable::Fields(a);
  a.Field("_value", _value);
}

void HPCollectable::Collect(HeroData& data) {
  EntityData& state = *data.CurrentState();
  state.SetHp(state.Hp() + _value);
  // Comes last, so handlers run after the hit points are set.
  _onCollect.Invoke(this);
}
