#pragma once
// One wave of an arena: which enemies spawn, how often the spawn check runs
// (seconds), how many spawn at a check, below how many living enemies a check
// spawns at all, and the mini-bosses of which one comes when the wave begins
// (empty: none). Held by value inside ArenaConfig.

#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Archive.h"

class WaveData {
 public:
  using TemplateRef = engine::AssetRef<engine::Template>;
  // Far above what any arena spawns (each enemy is a body, an agent and a
  // sprite); a count beyond it would run the game out of memory.
  static constexpr int kMaxMobsCount = 5000;

  void Fields(engine::Archive& a);

  const std::vector<TemplateRef>& EnemiesPrefabs() const { return _enemiesPrefabs; }
  float Interval() const { return _interval; }
  int MobsPerInterval() const { return _mobsPerInterval; }
  int MinimumMobsCount() const { return _minimumMobsCount; }
  const std::vector<TemplateRef>& BossPrefab() const { return _bossPrefab; }

 private:
  std::vector<TemplateRef> _enemiesPrefabs;  // each regular spawn picks one uniformly
  float _interval = 0;
  int _mobsPerInterval = 0;
  int _minimumMobsCount = 0;
  std::vector<TemplateRef> _bossPrefab;
};
