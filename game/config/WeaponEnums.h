#pragma once
// The enumerations of weapon configuration, with their stored values: the
// kind of a weapon level, how projectiles aim, where damage areas are placed,
// where thrown projectiles fly and where orbiting projectiles start. Angles
// are degrees about the vertical axis, 0 being +Z and 90 being +X.

#include "engine/core/Archive.h"

enum class WeaponType : int {
  None = 0,
  ProjectileShot = 10,       // plain, freezing and orbiting projectiles
  AreaDamage = 20,           // damage areas placed around the hero
  ThrowableAreaDamage = 21,  // a thrown projectile that leaves a damage area
};

enum class ProjectileWeaponTarget : int {
  None = 0,  // not a valid choice: reported by the firing code, random direction
  RandomEnemy = 10,
  ClosestEnemy = 20,
  HeroDirection = 30,
  FourSideStar45Degree = 40,
  SixteenSideStar = 41,
  RandomDirection = 90,
};

enum class AreaSpawnType : int {
  None = 0,
  RandomPointInRadius = 10,
  RandomEnemyInRadius = 11,
  ClosestEnemyInRadius = 12,
  OrderedInRadius = 20,
  FollowCaster = 30,
};

enum class ThrowableTargetType : int {
  None = 0,
  RandomPositionInRadius = 10,
  RandomEnemyInRadius = 20,
};

enum class OrbitProjectileSpawnType : int {
  None = 0,
  InOrder = 10,
};

HF_ENUM_NAMES(WeaponType, {WeaponType::None, "None"}, {WeaponType::ProjectileShot, "ProjectileShot"},
              {WeaponType::AreaDamage, "AreaDamage"},
              {WeaponType::ThrowableAreaDamage, "ThrowableAreaDamage"});
HF_ENUM_NAMES(ProjectileWeaponTarget, {ProjectileWeaponTarget::None, "None"},
              {ProjectileWeaponTarget::RandomEnemy, "RandomEnemy"},
              {ProjectileWeaponTarget::ClosestEnemy, "ClosestEnemy"},
              {ProjectileWeaponTarget::HeroDirection, "HeroDirection"},
              {ProjectileWeaponTarget::FourSideStar45Degree, "FourSideStar45Degree"},
              {ProjectileWeaponTarget::SixteenSideStar, "SixteenSideStar"},
              {ProjectileWeaponTarget::RandomDirection, "RandomDirection"});
HF_ENUM_NAMES(AreaSpawnType, {AreaSpawnType::None, "None"},
              {AreaSpawnType::RandomPointInRadius, "RandomPointInRadius"},
              {AreaSpawnType::RandomEnemyInRadius, "RandomEnemyInRadius"},
              {AreaSpawnType::ClosestEnemyInRadius, "ClosestEnemyInRadius"},
              {AreaSpawnType::OrderedInRadius, "OrderedInRadius"},
              {AreaSpawnType::FollowCaster, "FollowCaster"});
HF_ENUM_NAMES(ThrowableTargetType, {ThrowableTargetType::None, "None"},
              {ThrowableTargetType::RandomPositionInRadius, "RandomPositionInRadius"},
              {ThrowableTargetType::RandomEnemyInRadius, "RandomEnemyInRadius"});
HF_ENUM_NAMES(OrbitProjectileSpawnType, {OrbitProjectileSpawnType::None, "None"},
              {OrbitProjectileSpawnType::InOrder, "InOrder"});
