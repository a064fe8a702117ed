/*
 * Fills a weapon's numbers in two passes. Setup copies a level as it is written and resets what
 * its kind lacks; UpdateData rewrites only the shared numbers with the hero's attributes and tells
 * the listeners. Both start from the configuration rather than from the values in force, so
 * repeated updates do not compound.
 */
#include "game/weapons/WeaponData.h"

#include "game/config/AreaDamageWeaponConfig.h"
#include "game/config/FreezeProjectileWeaponConfig.h"
#include "game/config/OrbitProjectileWeaponConfig.h"
#include "game/config/ProjectileWeaponConfig.h"
#include "game/config/ThrowableAreaDamageWeaponConfig.h"
#include "game/progress/HeroData.h"

namespace {
// Projectile levels search for enemies this far; areas and throws as far as they reach.
constexpr float kProjectileSearchRadius = 20;
}  // namespace

// The hero's base damage is added before both factors apply: 5 from the hero and 10 from the
// level, with factors 1.2 and 1.5, give 15 * 1.2 * 1.5 = 27. Without a hero the damage is the
// level's plain 10, and its own factor is only stored.
void WeaponData::WriteShared(const BaseWeaponConfig& config, const AttributesData* hero) {
  _weaponDamage = hero ? (hero->DamageBase() + config.WeaponDamage()) * hero->DamageMod() * config.WeaponDamageMod()
                       : config.WeaponDamage();
  _weaponDamageMod = config.WeaponDamageMod();
  _reloadTime = hero ? config.ReloadTime() * hero->CooldownMod() : config.ReloadTime();
  // Extra charges are added, not multiplied: a level with 3 charges and a hero with 2 more fires
  // 5.
  _charges = hero ? config.Charges() + hero->AdditionalChargesBase() : config.Charges();
  _shotDelay = config.ShotDelay();  // the hero's cooldown does not shorten it
  _scaleMod = hero ? config.ScaleMod() * hero->ScaleMod() : config.ScaleMod();
  _knockbackChance = config.KnocbackChance();
  _knockbackPower = config.KnocbackPower();
  _lifeTime = config.LifeTime();
  _projectileSpeed = config.ProjectileSpeed();
}

void WeaponData::Setup(const BaseWeaponConfig& config) {
  _id = config.Id();
  _weaponType = config.WeaponType();
  WriteShared(config, nullptr);

  // What a level of another kind leaves: no ricochets, one shot, no slow.
  _target = ProjectileWeaponTarget::None;
  // The same object is reused from level to level, so each kind-dependent value is reset before
  // the casts below fill in those the new level has.
  _penetration = 0;
  _penetrateWalls = _wallRicochet = _enemyRicochet = false;
  _scatterAngle = 0;
  _numberOfShotsPerCharge = 1;
  _onHitFX = {};
  _radius = 0;
  _orbitSpawnType = ::OrbitProjectileSpawnType::None;
  _periodicDamageCooldown = 0;
  _nearestCollidersCheckRadius = kProjectileSearchRadius;
  _areaSpawnType = ::AreaSpawnType::None;
  _throwableTarget = ThrowableTargetType::None;
  _slowChance = _slowMod = _slowTime = 0;
  _slowFX = {};

  // Orbiting and freezing levels derive from the projectile level, so they match here first and
  // then add their own values on top.
  if (const auto* p = dynamic_cast<const ProjectileWeaponConfig*>(&config)) {
    _target = p->Target();
    _penetration = p->Penetration();
    _penetrateWalls = p->PenetrateWalls();
    _wallRicochet = p->WallRicochet();
    _enemyRicochet = p->EnemyRicochet();
    _scatterAngle = p->ScatterAngle();
    _numberOfShotsPerCharge = p->NumberOfBulletsPerCharge();
    _onHitFX = p->OnHitFX();
    if (const auto* orbit = dynamic_cast<const OrbitProjectileWeaponConfig*>(p)) {
      _radius = orbit->Radius();
      _orbitSpawnType = orbit->OrbitSpawnType();
    }
    if (const auto* freeze = dynamic_cast<const FreezeProjectileWeaponConfig*>(p)) {
      _slowChance = freeze->SlowChance();
      _slowMod = freeze->SlowMod();
      _slowTime = freeze->SlowTime();
      _slowFX = freeze->SlowFX();
    }
  } else if (const auto* area = dynamic_cast<const AreaDamageWeaponConfig*>(&config)) {
    _onHitFX = area->OnHitFx();
    _radius = area->Radius();
    _periodicDamageCooldown = area->PeriodicDamageCooldown();
    // The finder looks no further than the area reaches, in place of the wider projectile search
    // radius.
    _nearestCollidersCheckRadius = area->Radius();
    _areaSpawnType = area->AreaSpawnType();
  } else if (const auto* thrown = dynamic_cast<const ThrowableAreaDamageWeaponConfig*>(&config)) {
    _onHitFX = thrown->OnHitFx();
    // For a thrown level the radius is its spawn radius, which also limits the search for a
    // target.
    _radius = thrown->SpawnRadius();
    _periodicDamageCooldown = thrown->PeriodicDamageCooldown();
    _nearestCollidersCheckRadius = thrown->SpawnRadius();
    _throwableTarget = thrown->TargetType();
  }
}

void WeaponData::UpdateData(const HeroData& heroData, const BaseWeaponConfig& config) {
  // A hero without attributes gives a null pointer here, and the level's plain numbers are
  // written.
  WriteShared(config, heroData.Attributes().get());
  OnDataUpdate.Invoke(this);
}
