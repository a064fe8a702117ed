/*
 * Turns game time into fired charges. SetLevel copies the level's numbers into one WeaponData and
 * sets the finder's reach; Process compares the clock with ShotDelayTime and ReloadTime and calls
 * Fire, which packs a ChargeInfo and hands it to the level's configuration. CurrentCharge is
 * refilled only by EndReloading, so a changed charge count reaches it at the next refill.
 */
#include "game/weapons/WeaponController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/combat/IPlayerControls.h"
#include "game/combat/NeariestColliders.h"
#include "game/config/WeaponSetConfig.h"
#include "game/foundation/PoolManager.h"
#include "game/weapons/ChargeInfo.h"

void WeaponController::Setup(std::shared_ptr<WeaponSetConfig> config, PoolManager* poolManager,
                             std::shared_ptr<IPlayerControls> input, engine::Transform* hero) {
  _upgradeData = std::make_shared<WeaponUpgradeData>(config);
  // The finder must exist before SetLevel runs, as SetLevel gives it its search radius.
  _neariestColliders = GetGameObject()->AddComponent<NeariestColliders>();
  _poolManager = poolManager;
  _input = std::move(input);
  _playerTrasform = hero;
  _weaponName = config ? config->Name() : std::string();
  _data = std::make_shared<WeaponData>();
  SetLevel(1);
  // Follows SetLevel because the charge count and shot delay it uses come from the level just
  // copied.
  EndReloading();
  if (config) RunRules(config->OnAddWeaponSpecialRule());
}

void WeaponController::SetLevel(int level) {
  if (!_upgradeData) return;
  _upgradeData->SetLevel(level);
  _currentUpgrade = _upgradeData->CurrentPerk();
  // This writes the level's plain numbers over those in force, so ApplyHeroData has to run
  // afterwards to bring the hero's attributes back.
  if (_currentUpgrade) _data->Setup(*_currentUpgrade);
  if (_neariestColliders) _neariestColliders->SetRadius(_data->NearestCollidersCheckRadius());
}

void WeaponController::LevelUp() {
  SetLevel(Level() + 1);
  if (_upgradeData && _upgradeData->WeaponSet()) RunRules(_upgradeData->WeaponSet()->OnLevelUpSpecialRules());
}

void WeaponController::ApplyHeroData(const HeroData& heroData) {
  if (_currentUpgrade) _data->UpdateData(heroData, *_currentUpgrade);
}

uint16_t WeaponController::Id() const { return _upgradeData ? _upgradeData->Id() : 0; }

void WeaponController::Process() {
  const float now = engine::Time::GameTime();
  if (IsReloading) {
    if (now > ReloadTime) EndReloading();
    if (IsReloading) return;
  }
  // A reload that ends in this frame has just moved ShotDelayTime to now plus one delay, so
  // nothing fires until a later frame, even with a delay of 0.
  if (now <= ShotDelayTime) return;

  if (_data->ShotDelay() == 0) {
    for (int i = 0; i < _data->Charges(); ++i) Fire();
  } else {
    // A long frame (a hitch, a slow device) spans several shot delays: it
    // fires every charge that came due, as far as the charges go, so the
    // weapon keeps its rate, and says so in the log.
    const int due = static_cast<int>(std::trunc((now - ShotDelayTime) / _data->ShotDelay()));
    if (due > 1) {
      engine::Log::Info("weapon " + _weaponName + ": one frame spanned " + std::to_string(due) + " shot delays");
    }
    // With ShotDelayTime at 10.2, a delay of 0.2 and now at 10.85, 0.65 / 0.2 gives 3 charges.
    // Each Fire adds 0.2, leaving 10.8, so the spare 0.05 counts towards the next charge.
    for (int i = 0; i < due && CurrentCharge > 0; ++i) Fire();
  }
  if (CurrentCharge <= 0) StartReloading();
}

void WeaponController::Fire() {
  ShotDelayTime += _data->ShotDelay();
  if (_neariestColliders) _neariestColliders->TryUpdate();

  ChargeInfo info;
  // Counts up from 0 through the volley: with 3 charges, 3, 2 and 1 left give numbers 0, 1 and 2.
  // It must be read before CurrentCharge drops below.
  info.ChargeNumber = _data->Charges() - CurrentCharge;
  info.Pool = _poolManager.Get();
  info.Data = _data;
  info.Parent = _playerTrasform.Get();
  info.NearestColliders = _neariestColliders.Get();
  info.ParentMoveDirection = _input ? _input->LastNotZeroDirection() : engine::Vector3(0, 0, 1);

  // The charge shares _data with the rules, so a number that a rule changes here already applies
  // to this shot.
  if (_upgradeData && _upgradeData->WeaponSet()) RunRules(_upgradeData->WeaponSet()->OnPreFireSpecialRules());
  if (_currentUpgrade) _currentUpgrade->FireCharge(info);
  CurrentCharge -= 1;
}

void WeaponController::StartReloading() {
  IsReloading = true;
  ReloadTime = engine::Time::GameTime() + _data->ReloadTime();
}

void WeaponController::EndReloading() {
  CurrentCharge = _data->Charges();
  IsReloading = false;
  ShotDelayTime = engine::Time::GameTime() + _data->ShotDelay();
}

void WeaponController::RunRules(std::span<const engine::AssetRef<WeaponRule>> rules) {
  // Rules act on the hero and the pool; without either (the menus' display
  // model) there is nothing for them to act on.
  engine::Transform* hero = _playerTrasform.Get();
  PoolManager* pool = _poolManager.Get();
  // Setup stores the hero, the pool and the upgrade data before it runs the on-add rules; with one
  // of them absent, they are skipped.
  if (!hero || !pool || !_upgradeData) return;
  for (const auto& rule : rules) {
    if (rule) rule->Execute(*hero, *_upgradeData, *_data, *pool);
  }
}
