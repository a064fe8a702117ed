#pragma once
// The few rule values and colours that the whole game shares: pop-up and
// tint colours, how long a hit tint lasts (seconds), how many weapons and
// in-run perks a hero may carry, and the gold and health of the rewards that
// stand in when nothing is left to upgrade.

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

class BasicGameRulesConfig : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override;

  // Damage
  const engine::Color& EnemyDamagedPopUpColor() const { return _enemyDamagedPopUpColor; }
  const engine::Color& HeroDamagedPopUpColor() const { return _heroDamagedPopUpColor; }
  const engine::Color& HeroHealedPopUpColor() const { return _heroHealedPopUpColor; }
  const engine::Color& EnemyDamagedColor() const { return _enemyDamagedColor; }
  float EnemyDamagedDuration() const { return _enemyDamagedDuration; }
  const engine::Color& EnemyFrozenColor() const { return _enemyFrozenColor; }
  // Perks
  int MaxWeaponPerks() const { return _maxWeaponPerks; }
  int MaxPassivePerks() const { return _maxPassivePerks; }
  int ChestGoldPerkValue() const { return _chestGoldPerkValue; }
  // Max Level Perks reward
  int MaxLevelGoldReward() const { return _maxLevelGoldReward; }
  int MaxLevelHealthReward() const { return _maxLevelHealthReward; }

 private:
  engine::Color _enemyDamagedPopUpColor{1, 0.92156863f, 0.015686275f, 1};  // yellow
  engine::Color _heroDamagedPopUpColor{1, 0, 0, 1};                         // red
  engine::Color _heroHealedPopUpColor{0, 1, 0, 1};                          // green
  engine::Color _enemyDamagedColor{1, 1, 1, 1};                             // white
  float _enemyDamagedDuration = 1;                                          // seconds, 0..1
  engine::Color _enemyFrozenColor{0, 0, 1, 1};                              // blue
  int _maxWeaponPerks = 4;
  int _maxPassivePerks = 4;
  int _chestGoldPerkValue = 25;  // also the value of a gold piece the arena creates
  int _maxLevelGoldReward = 15;
  int _maxLevelHealthReward = 25;
};
