#pragma once
// Firing for weapon levels until projectiles and damage areas exist: each
// charge strikes at once, without a flying object. Projectile levels hit the
// nearest enemies the weapon's finder remembers (one per shot of the
// charge, nearest first; freezing levels may slow them), area levels every
// enemy within their radius of the hero, thrown levels every enemy close
// around the nearest one within their reach. Knockback comes at the
// weapon's knockback chance. Install only fills kinds that have no firing.

class ChargeInfo;

class StandInFiring {
 public:
  static void Install();

  static void FireProjectile(ChargeInfo& info, bool freezes);
  static void FireArea(ChargeInfo& info);
  static void FireThrowable(ChargeInfo& info);
};
