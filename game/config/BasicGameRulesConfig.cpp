/*
 * Ties each shared rule value and colour to its stored name; only the hit tint's duration and the
 * chest gold carry limits.
 */
#include "game/config/BasicGameRulesConfig.h"

void BasicGameRulesConfig::Fields(engine::Archive& a) {
  a.Field("_enemyDamagedPopUpColor", _enemyDamagedPopUpColor);
  a.Field("_heroDamagedPopUpColor", _heroDamagedPopUpColor);
  a.Field("_heroHealedPopUpColor", _heroHealedPopUpColor);
  a.Field("_enemyDamagedColor", _enemyDamagedColor);
  a.Field("_enemyDamagedDuration", _enemyDamagedDuration).Range(0, 1);
  a.Field("_enemyFrozenColor", _enemyFrozenColor);
  // A hero at or above this count is offered no new weapon, only further levels of those carried.
  a.Field("_maxWeaponPerks", _maxWeaponPerks);
  a.Field("_maxPassivePerks", _maxPassivePerks);
  a.Field("_chestGoldPerkValue", _chestGoldPerkValue).Min(0);
  a.Field("_maxLevelGoldReward", _maxLevelGoldReward);
  a.Field("_maxLevelHealthReward", _maxLevelHealthReward);
}
