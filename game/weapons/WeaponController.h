#pragma once
// One weapon the hero holds, on the hero's own scene object: its level
// record, the numbers in force and a nearest-enemy finder beside it. The
// hero calls Process every frame while it is alive and its weapons are
// enabled; Process runs the charge, shot-delay and reload cycle on game time
// and lets the level's configuration fire every charge that comes due.
//
// The cycle: after a reload ends at t the next charge is due after
// t + ShotDelay (strictly), each charge moves that time on by one shot delay,
// so the first charge fires two delays after the reload and then one every
// delay; a frame that spans several delays fires each charge that came due.
// A weapon without a shot delay fires its whole volley in one frame. When the charges are spent it reloads for
// ReloadTime seconds. Getting the weapon and every level-up end any reload
// (the hero calls EndReloading).
//
// The firing of each level kind is installed by WeaponFiring (see
// BaseWeaponConfig::SetFiring).

#include <memory>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponUpgradeData.h"

namespace engine {
class Transform;
}
class HeroData;
class IPlayerControls;
class NeariestColliders;
class PoolManager;
class WeaponSetConfig;

class WeaponController : public engine::Component {
 public:
  // Level 1 of the set, a finder added beside the controller, charges full,
  // then the set's on-add rules. input may be null (no heading: +Z).
  void Setup(std::shared_ptr<WeaponSetConfig> config, PoolManager* poolManager,
             std::shared_ptr<IPlayerControls> input, engine::Transform* hero);
  // Takes the level's configuration (clamped into the set's list) and copies it.
  void SetLevel(int level);
  // The next level, then the set's level-up rules; no upper limit.
  void LevelUp();
  void ApplyHeroData(const HeroData& heroData);

  void Process();
  void Fire();
  void StartReloading();
  void EndReloading();

  // The set's id, 0 without a set.
  uint16_t Id() const;
  int Level() const { return _upgradeData ? _upgradeData->Level() : 0; }

  WeaponData& Data() { return *_data; }
  const WeaponData& Data() const { return *_data; }
  const std::shared_ptr<WeaponData>& SharedData() const { return _data; }
  const std::shared_ptr<WeaponUpgradeData>& UpgradeData() const { return _upgradeData; }
  BaseWeaponConfig* CurrentUpgrade() const { return _currentUpgrade; }
  NeariestColliders* Finder() const { return _neariestColliders.Get(); }
  const std::string& WeaponName() const { return _weaponName; }

  // Game time of the next scheduled charge, and of the end of the running reload.
  float ShotDelayTime = 0;
  float ReloadTime = 0;
  int CurrentCharge = 0;
  bool IsReloading = false;

 private:
  void RunRules(std::span<const engine::AssetRef<WeaponRule>> rules);

  std::shared_ptr<WeaponData> _data = std::make_shared<WeaponData>();
  std::shared_ptr<WeaponUpgradeData> _upgradeData;
  BaseWeaponConfig* _currentUpgrade = nullptr;  // owned by the set, which the upgrade data keeps
  std::string _weaponName;
  engine::Ref<PoolManager> _poolManager;
  engine::Ref<engine::Transform> _playerTrasform;
  std::shared_ptr<IPlayerControls> _input;
  engine::Ref<NeariestColliders> _neariestColliders;
};
