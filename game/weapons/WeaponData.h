/*
 * Keeps a weapon's current numbers in one object that the controller shares with each charge it
 * fires. Setup writes every value and UpdateData only the shared ones, so a number changed through
 * a setter lasts until the next call that writes it. Setters neither check their input nor raise
 * OnDataUpdate; whoever changes a value that way has to tell the readers.
 */
#pragma once
// The numbers a weapon fires with: copied from its level configuration by
// Setup (the kind-dependent values by the level's class: freezing and
// orbiting levels count as projectile levels), then the shared values
// recomputed with the hero's attributes by UpdateData, which raises
// OnDataUpdate. Times in seconds, angles in degrees, distances in world units.

#include <cstdint>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "game/config/WeaponEnums.h"

class AttributesData;
class BaseWeaponConfig;
class HeroData;

class WeaponData {
 public:
  using TemplateRef = engine::AssetRef<engine::Template>;

  // Raised at the end of UpdateData, when the shared numbers are all written, with this object as
  // the argument. Setup does not raise it.
  engine::Event<WeaponData*> OnDataUpdate;

  // Replaces every value, including those that the level's kind does not have, so nothing of the
  // previous level remains. The hero's share is gone until UpdateData runs.
  void Setup(const BaseWeaponConfig& config);
  // Pass the same level configuration that Setup last read: the kind-dependent values stay as
  // Setup left them, and another level here would mix the two.
  void UpdateData(const HeroData& heroData, const BaseWeaponConfig& config);

  uint16_t Id() const { return _id; }
  void SetId(uint16_t v) { _id = v; }
  ::WeaponType WeaponType() const { return _weaponType; }
  void SetWeaponType(::WeaponType v) { _weaponType = v; }
  float WeaponDamage() const { return _weaponDamage; }
  // Lost at the next UpdateData, which computes the damage afresh from the level and the hero.
  void SetWeaponDamage(float v) { _weaponDamage = v; }
  float PeriodicDamageCooldown() const { return _periodicDamageCooldown; }
  void SetPeriodicDamageCooldown(float v) { _periodicDamageCooldown = v; }
  float WeaponDamageMod() const { return _weaponDamageMod; }
  void SetWeaponDamageMod(float v) { _weaponDamageMod = v; }
  float ReloadTime() const { return _reloadTime; }
  void SetReloadTime(float v) { _reloadTime = v; }
  int Charges() const { return _charges; }
  // The controller reads this when it refills, so a charge added in the middle of a volley is not
  // fired before the next EndReloading.
  void SetCharges(int v) { _charges = v; }
  float ShotDelay() const { return _shotDelay; }
  void SetShotDelay(float v) { _shotDelay = v; }
  float ScaleMod() const { return _scaleMod; }
  void SetScaleMod(float v) { _scaleMod = v; }
  float KnockbackChance() const { return _knockbackChance; }
  void SetKnockbackChance(float v) { _knockbackChance = v; }
  float KnockbackPower() const { return _knockbackPower; }
  void SetKnockbackPower(float v) { _knockbackPower = v; }
  float LifeTime() const { return _lifeTime; }
  void SetLifeTime(float v) { _lifeTime = v; }
  float ProjectileSpeed() const { return _projectileSpeed; }
  void SetProjectileSpeed(float v) { _projectileSpeed = v; }

  ProjectileWeaponTarget Target() const { return _target; }
  void SetTarget(ProjectileWeaponTarget v) { _target = v; }
  int Penetration() const { return _penetration; }
  // Survives UpdateData, as do the other projectile values below, and is reset by Setup.
  void SetPenetration(int v) { _penetration = v; }
  bool PenetrateWalls() const { return _penetrateWalls; }
  void SetPenetrateWalls(bool v) { _penetrateWalls = v; }
  bool WallRicochet() const { return _wallRicochet; }
  void SetWallRicochet(bool v) { _wallRicochet = v; }
  bool EnemyRicochet() const { return _enemyRicochet; }
  void SetEnemyRicochet(bool v) { _enemyRicochet = v; }
  float ScatterAngle() const { return _scatterAngle; }
  void SetScatterAngle(float v) { _scatterAngle = v; }
  int NumberOfShotsPerCharge() const { return _numberOfShotsPerCharge; }
  void SetNumberOfShotsPerCharge(int v) { _numberOfShotsPerCharge = v; }
  const TemplateRef& OnHitFX() const { return _onHitFX; }
  // Taken by value and moved in, so a caller that passes a temporary pays for no extra copy of the
  // reference.
  void SetOnHitFX(TemplateRef v) { _onHitFX = std::move(v); }

  float Radius() const { return _radius; }
  void SetRadius(float v) { _radius = v; }
  ::OrbitProjectileSpawnType OrbitSpawnType() const { return _orbitSpawnType; }
  void SetOrbitSpawnType(::OrbitProjectileSpawnType v) { _orbitSpawnType = v; }

  float SlowChance() const { return _slowChance; }
  void SetSlowChance(float v) { _slowChance = v; }
  float SlowMod() const { return _slowMod; }
  void SetSlowMod(float v) { _slowMod = v; }
  float SlowTime() const { return _slowTime; }
  void SetSlowTime(float v) { _slowTime = v; }
  const TemplateRef& SlowFX() const { return _slowFX; }
  void SetSlowFX(TemplateRef v) { _slowFX = std::move(v); }

  ::AreaSpawnType AreaSpawnType() const { return _areaSpawnType; }
  void SetAreaSpawnType(::AreaSpawnType v) { _areaSpawnType = v; }
  ThrowableTargetType ThrowableTarget() const { return _throwableTarget; }
  void SetThrowableTarget(ThrowableTargetType v) { _throwableTarget = v; }

  float NearestCollidersCheckRadius() const { return _nearestCollidersCheckRadius; }
  void SetNearestCollidersCheckRadius(float v) { _nearestCollidersCheckRadius = v; }

 private:
  // The ten numbers every kind of level has, as the level gives them
  // (without a hero) or as the hero fires them (with its attributes).
  void WriteShared(const BaseWeaponConfig& config, const AttributesData* hero);

  uint16_t _id = 0;
  ::WeaponType _weaponType = ::WeaponType::None;
  float _weaponDamage = 0;
  // Set by area and thrown levels; 0 for projectile levels.
  float _periodicDamageCooldown = 0;
  // Already multiplied into _weaponDamage once the hero's attributes are applied, so a reader that
  // multiplies by it again counts it twice.
  float _weaponDamageMod = 0;
  float _reloadTime = 0;
  int _charges = 0;
  // Zero is a valid value and has its own path in WeaponController::Process, which otherwise
  // divides by it.
  float _shotDelay = 0;
  float _scaleMod = 0;
  float _knockbackChance = 0;
  float _knockbackPower = 0;
  float _lifeTime = 0;
  float _projectileSpeed = 0;
  ProjectileWeaponTarget _target = ProjectileWeaponTarget::None;
  int _penetration = 0;
  bool _penetrateWalls = false;
  bool _wallRicochet = false;
  bool _enemyRicochet = false;
  float _scatterAngle = 0;
  // Zero only until the first Setup; after that a level that is not a projectile level has 1.
  int _numberOfShotsPerCharge = 0;
  TemplateRef _onHitFX;
  // Its meaning follows the level's kind: the orbit's radius, the area's radius or the spawn
  // radius of a throw. Plain and freezing projectile levels leave it at 0.
  float _radius = 0;
  ::OrbitProjectileSpawnType _orbitSpawnType = ::OrbitProjectileSpawnType::None;
  // The four slow values are filled only by freezing levels; the chance of 0 elsewhere means that
  // no hit slows.
  float _slowChance = 0;
  float _slowMod = 0;
  float _slowTime = 0;
  TemplateRef _slowFX;
  ::AreaSpawnType _areaSpawnType = ::AreaSpawnType::None;
  ThrowableTargetType _throwableTarget = ThrowableTargetType::None;
  // WeaponController::SetLevel hands this to the finder right after Setup; a later change here
  // does not reach the finder by itself.
  float _nearestCollidersCheckRadius = 0;
};
