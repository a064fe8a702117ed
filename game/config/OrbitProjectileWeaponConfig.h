#pragma once
// A projectile level whose projectiles circle the hero at a radius (world
// units); its speed is in degrees per second. It fires as plain projectiles
// do; the orbit movement on its template does the rest.

#include "game/config/ProjectileWeaponConfig.h"

class OrbitProjectileWeaponConfig : public ProjectileWeaponConfig {
 public:
  void Fields(engine::Archive& a) override;

  float Radius() const { return _radius; }
  OrbitProjectileSpawnType OrbitSpawnType() const { return _orbitSpawnType; }

 private:
  float _radius = 5;
  OrbitProjectileSpawnType _orbitSpawnType = OrbitProjectileSpawnType::None;
};
