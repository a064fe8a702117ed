#pragma once
// A hero's attribute block. The same block serves as a hero's starting
// attributes and as the bonus of one perk level; a bonus holds additions, so a
// multiplier field of a bonus holds what is added to the multiplier (0.1 for
// ten per cent more). Blocks are shared by reference (std::shared_ptr) and
// copied only through the copy constructor. A new block holds zeros.

#include <cstdint>

#include "engine/core/Archive.h"

class AttributesData {
 public:
  AttributesData() = default;
  AttributesData(const AttributesData& config) = default;
  AttributesData& operator=(const AttributesData&) = default;

  // Adds every field of perkData to the same field of this block.
  void ApplyPerk(const AttributesData& perkData);

  void Fields(engine::Archive& a);

  float DamageBase() const { return _damageBase; }
  void SetDamageBase(float value) { _damageBase = value; }
  float DamageMod() const { return _damageMod; }
  void SetDamageMod(float value) { _damageMod = value; }
  float ArmorBase() const { return _armorBase; }
  void SetArmorBase(float value) { _armorBase = value; }
  float MaxHealthBase() const { return _maxHealthBase; }
  void SetMaxHealthBase(float value) { _maxHealthBase = value; }
  float MaxHealthMod() const { return _maxHealthMod; }
  void SetMaxHealthMod(float value) { _maxHealthMod = value; }
  float HpRegenirationBase() const { return _hpRegenirationBase; }
  void SetHpRegenirationBase(float value) { _hpRegenirationBase = value; }
  float CooldownMod() const { return _cooldownMod; }
  void SetCooldownMod(float value) { _cooldownMod = value; }
  float ScaleMod() const { return _scaleMod; }
  void SetScaleMod(float value) { _scaleMod = value; }
  float MovingSpeedBase() const { return _movingSpeedBase; }
  void SetMovingSpeedBase(float value) { _movingSpeedBase = value; }
  float MovingSpeedMod() const { return _movingSpeedMod; }
  void SetMovingSpeedMod(float value) { _movingSpeedMod = value; }
  int32_t AdditionalChargesBase() const { return _additionalChargesBase; }
  void SetAdditionalChargesBase(int32_t value) { _additionalChargesBase = value; }
  float MagnetRadiusMod() const { return _magnetRadiusMod; }
  void SetMagnetRadiusMod(float value) { _magnetRadiusMod = value; }
  float XpBoostMod() const { return _xpBoostMod; }
  void SetXpBoostMod(float value) { _xpBoostMod = value; }
  float GoldBoosMod() const { return _goldBoosMod; }
  void SetGoldBoosMod(float value) { _goldBoosMod = value; }

 private:
  float _damageBase = 0;
  float _damageMod = 0;
  float _armorBase = 0;
  float _maxHealthBase = 0;
  float _maxHealthMod = 0;  // summed and copied; no rule reads it
  float _hpRegenirationBase = 0;
  float _cooldownMod = 0;
  float _scaleMod = 0;
  float _movingSpeedBase = 0;
  float _movingSpeedMod = 0;
  int32_t _additionalChargesBase = 0;
  float _magnetRadiusMod = 0;
  float _xpBoostMod = 0;
  float _goldBoosMod = 0;  // gold gained is the product converted to an integer
};
