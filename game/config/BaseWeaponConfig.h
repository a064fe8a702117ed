#pragma once
// One level of a weapon: the tuning values shared by every kind (damage
// added to the hero's base damage, reload time and shot delay in seconds,
// charges per reload, size, knockback, life time in seconds, projectile speed
// in units per second, or degrees per second for orbiting projectiles) and
// the firing of one charge. The id is the owning set's, written by the set.
//
// Firing takes projectiles and areas from the pool and sets them up, which is
// the weapons' business: each kind's FireCharge hands the charge to the
// firing that the weapons module installs for that kind with SetFiring. A
// kind without one reports an error and fires nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>

#include "engine/assets/Asset.h"
#include "game/config/WeaponEnums.h"

class ChargeInfo;

class BaseWeaponConfig : public engine::Asset {
 public:
  using Firing = std::function<void(BaseWeaponConfig& config, ChargeInfo& info)>;

  void Fields(engine::Archive& a) override;

  virtual ::WeaponType WeaponType() const = 0;
  virtual void FireCharge(ChargeInfo& info) = 0;

  // Installs how the level class `kind` (ProjectileWeaponConfig, ...) fires.
  static void SetFiring(std::type_index kind, Firing firing);
  static bool HasFiring(std::type_index kind);

  uint16_t Id() const { return _id; }
  void SetId(uint16_t id) { _id = id; }
  const std::string& Name() const { return _name; }
  const std::string& Description() const { return _description; }
  const std::string& WeaponIcon() const { return _weaponIcon; }
  float WeaponDamage() const { return _weaponDamage; }
  float WeaponDamageMod() const { return _weaponDamageMod; }
  float ReloadTime() const { return _reloadTime; }
  int Charges() const { return _charges; }
  float ShotDelay() const { return _shotDelay; }
  float ScaleMod() const { return _scaleMod; }
  float KnocbackChance() const { return _knockbackChance; }
  float KnocbackPower() const { return _knockbackPower; }
  float LifeTime() const { return _lifeTime; }
  float ProjectileSpeed() const { return _projectileSpeed; }

 protected:
  // Runs the firing installed for kind.
  void Fire(std::type_index kind, ChargeInfo& info);

 private:
  uint16_t _id = 0;  // hidden from authors
  std::string _name;
  std::string _description;
  std::string _weaponIcon;  // sprite name
  float _weaponDamage = 1;
  float _weaponDamageMod = 1;
  float _reloadTime = 1;
  int _charges = 1;  // also the starting size of a new pool for this level's objects
  float _shotDelay = 0;  // 0 fires all charges together
  float _scaleMod = 1;
  float _knockbackChance = 1;
  float _knockbackPower = 1;
  float _lifeTime = 5;
  float _projectileSpeed = 15;
};
