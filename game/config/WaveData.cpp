/*
 * Names one wave's stored fields and gives both mob counts the same bounds, 0 to kMaxMobsCount.
 */
#include "game/config/WaveData.h"

void WaveData::Fields(engine::Archive& a) {
  a.Field("_enemiesPrefabs", _enemiesPrefabs);
  a.Field("_interval", _interval);
  a.Field("_mobsPerInterval", _mobsPerInterval).Range(0, kMaxMobsCount);
  a.Field("_minimumMobsCount", _minimumMobsCount).Range(0, kMaxMobsCount);
  a.Field("_bossPrefab", _bossPrefab);
}
