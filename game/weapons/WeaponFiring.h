#pragma once
// How each kind of weapon level fires one charge: projectiles (orbiting ones
// too), freezing projectiles, damage areas placed around the hero, and thrown
// projectiles that leave a damage area where they land. Each takes its
// objects from the run's pool (a new pool starts with the level's charges),
// sets them up from the charge and starts them; the pool takes them back
// after the weapon's life time, and a projectile that deactivates itself at
// once. Install hands these to the level classes (BaseWeaponConfig::SetFiring).

#include "engine/core/Math.h"

class AreaDamageWeaponConfig;
class ChargeInfo;
class DamageArea;
class FreezeProjectileWeaponConfig;
class ProjectileWeaponConfig;
class ThrowableAreaDamageWeaponConfig;

class WeaponFiring {
 public:
  static void Install();

  static void FireProjectile(ProjectileWeaponConfig& config, ChargeInfo& info);
  static void FireFreeze(FreezeProjectileWeaponConfig& config, ChargeInfo& info);
  static void FireArea(AreaDamageWeaponConfig& config, ChargeInfo& info);
  static void FireThrowable(ThrowableAreaDamageWeaponConfig& config, ChargeInfo& info);

  // Puts a fired area where its level's placement says (on the ground; a
  // following area becomes a child of the hero).
  static void PlaceArea(const AreaDamageWeaponConfig& config, ChargeInfo& info, DamageArea& area);
  // The ordered placement: the charges of a volley fill two columns beside
  // the hero, rows along world +Z spaced by the level's distance, the first
  // charge on the side the hero last moved towards. Also turns the area to
  // face outwards (180 degrees on the left).
  static engine::Vector3 OrderedPosition(const AreaDamageWeaponConfig& config, ChargeInfo& info,
                                         DamageArea& area);
};
