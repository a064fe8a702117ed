/*
 * Passes the plain projectile fields first, then the two orbit fields.
 */
#include "game/config/OrbitProjectileWeaponConfig.h"

void OrbitProjectileWeaponConfig::Fields(engine::Archive& a) {
  ProjectileWeaponConfig::Fields(a);
  a.Field("_radius", _radius);
  a.Field("_orbitSpawnType", _orbitSpawnType);
}
