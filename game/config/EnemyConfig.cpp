/*
 * Stores an enemy kind and checks it against its drop table: a table is required, and one that can
 * yield a crystal also requires a crystal size.
 */
#include "game/config/EnemyConfig.h"

#include "game/config/IdField.h"

void EnemyConfig::Fields(engine::Archive& a) {
  IdField(a, "_id", _id, 1);
  a.Field("_name", _name);
  a.Field("_hp", _hp).Min(1);
  a.Field("_speed", _speed).Min(0);
  a.Field("_damage", _damage).Min(0);
  a.Field("_attackCooldown", _attackCooldown).Min(0.1f);
  a.Field("_knockbackResistance", _knockbackResistance).Range(0, 1);
  a.Field("_xpType", _xpType);
  a.Field("_dropConfig", _dropConfig);
}

void EnemyConfig::OnValidate(engine::AssetContext& context) {
  // Every death draws from the table; an enemy without one cannot die cleanly.
  if (!_dropConfig) context.Error("_dropConfig", "an enemy needs a drop table");
  // The pointer is tested again because the loop reads through it.
  if (_dropConfig && _xpType == XPCrystalType::None) {
    for (const DropElement& e : _dropConfig->Elements()) {
      // Lines with chance 0 can never be drawn and do not count. One match is enough, since a
      // second would only repeat the same error.
      if (e.CollectableType() == CollectableType::Xp && e.Probability() > 0) {
        context.Error("_xpType", "the drop table can drop a crystal, so the crystal size is needed");
        break;
      }
    }
  }
}
