/*
 * Pays a crystal's experience into the hero's live state and runs its flight and idle motion each
 * frame.
 */
#include "game/arena/XPCollectable.h"

#include "engine/core/GameObject.h"
#include "game/combat/PlayerEntityData.h"
#include "game/progress/HeroData.h"

void XPCollectable::Fields(engine::Archive& a) {
  Collectable::Fields(a);
  a.Field("_xpType", _xpType);
  if (a.IsLoading() && _xpType == XPCrystalType::None)
    a.Error(a.FieldPath("_xpType"), "an experience crystal needs a size: Small, Medium or Large");
  a.Field("_value", _value);
}

void XPCollectable::Awake() {
  Collectable::Awake();
  _idleMotion.Find(*GetGameObject());
}

void XPCollectable::Collect(HeroData& data) {
  PlayerEntityData& state = *data.CurrentState();
  // With 20 experience, value 10 and a boost of 1.5 the hero ends at 35.
  state.SetXp(state.Xp() + _value * data.Attributes()->XpBoostMod());
  _onCollect.Invoke(this);
}

void XPCollectable::ManualUpdate() {
  // The base returns early without a magnet; the idle motion is stepped regardless.
  Collectable::ManualUpdate();
  _idleMotion.Step();
}
