#include "game/config/WaveData.h"

void WaveData::Fields(engine::Archive& a) {
  a.Field("_enemiesPrefabs", _enemiesPrefabs);
  a.Field("_interval", _interval);
  a.Field("_mobsPerInterval", _mobsPerInterval);
  a.Field("_minimumMobsCount", _minimumMobsCount);
  a.Field("_bossPrefab", _bossPrefab);
}
