#pragma once
// One enemy kind: hit points and damage (before the arena's multipliers),
// speed (world units per second), least time between two hits on the hero
// (seconds), the share of a knockback it ignores (1 = never pushed), the
// crystal size it drops and its drop table.

#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"
#include "game/config/DropConfig.h"
#include "game/config/XPCrystalType.h"

class EnemyConfig : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  uint16_t Id() const { return _id; }
  const std::string& Name() const { return _name; }
  float Hp() const { return _hp; }
  float Speed() const { return _speed; }
  float Damage() const { return _damage; }
  float AttackCooldown() const { return _attackCooldown; }
  float KnockbackResistance() const { return _knockbackResistance; }
  XPCrystalType XpType() const { return _xpType; }
  const engine::AssetRef<::DropConfig>& DropConfig() const { return _dropConfig; }

 private:
  uint16_t _id = 0;
  std::string _name = "Grubbin";
  float _hp = 1;
  float _speed = 2;
  float _damage = 1;
  float _attackCooldown = 1;
  float _knockbackResistance = 0;
  XPCrystalType _xpType = XPCrystalType::None;
  engine::AssetRef<::DropConfig> _dropConfig;
};
