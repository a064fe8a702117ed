/*
 * Describes how an arena is stored and checks it once it is loaded. The two Fields methods tie
 * each member to its stored name and its limits, and OnValidate then looks at what a single
 * field's limit cannot express: how values relate to each other and which lists must be filled.
 * Only the disappear distance is corrected here; every other problem is reported as an error and
 * the value left as it is.
 */
#include "game/config/ArenaConfig.h"

#include <string>

#include "game/config/IdField.h"

void ArenaConfig::CycleMultiplyData::Fields(engine::Archive& a) {
  a.Field("_hpMultiplier", _hpMultiplier).Min(0);
  a.Field("_damageMultiplier", _damageMultiplier).Min(0);
}

void ArenaConfig::Fields(engine::Archive& a) {
  IdField(a, "_id", _id);
  a.Field("_sceneConfig", _sceneConfig);
  a.Field("_name", _name);
  a.Field("_waveDuration", _waveDuration).Min(0);
  a.Field("_circleRadius", _circleRadius).Min(0);
  a.Field("_cycleMultiplyData", _cycleMultiplyData);
  a.Field("_disappearDistance", _disappearDistance).Min(0);
  a.Field("_disappearCheckTimeInterval", _disappearCheckTimeInterval).Min(2);
  // The upper limit is the one WaveData declares.
  a.Field("_startMobsCount", _startMobsCount).Range(0, WaveData::kMaxMobsCount);
  a.Field("_startMobPrefab", _startMobPrefab);
  a.Field("_finalBoss", _finalBoss);
  a.Field("_waves", _waves);
  a.Field("_fightMusicClips", _fightMusicClips).Clip();
}

void ArenaConfig::OnValidate(engine::AssetContext& context) {
  // With a circle radius of 10, a distance of 6 becomes 10 with a warning, while exactly 10 passes
  // untouched.
  if (_disappearDistance < _circleRadius) {
    context.Warning("_disappearDistance", kDisappearWarning);
    _disappearDistance = _circleRadius;
  }
  // The run reads the entry of its loop; without one it has no multipliers.
  if (_cycleMultiplyData.empty()) context.Error("_cycleMultiplyData", "needs at least one entry");
  if (_waves.empty()) context.Error("_waves", "an arena needs at least one wave");
  // The wave timer and the spawn checks advance by these; 0 would never move on.
  if (!(_waveDuration > 0)) context.Error("_waveDuration", "a wave must last longer than 0 seconds");
  // A spawn picks one of the wave's enemies; the start enemies come from the first wave.
  for (size_t i = 0; i < _waves.size(); ++i) {
    // With 5 start enemies and nothing per interval, wave 0 still needs enemy templates, but a
    // later wave with nothing per interval may leave its list empty.
    const bool spawns = _waves[i].MobsPerInterval() > 0 || (i == 0 && _startMobsCount > 0);
    if (spawns && _waves[i].EnemiesPrefabs().empty())
      context.Error("_waves[" + std::to_string(i) + "]._enemiesPrefabs", "this wave spawns enemies, so it needs some");
    // Written as a negated comparison so that NaN is reported too, which a plain <= 0 would let
    // through.
    if (!(_waves[i].Interval() > 0))
      context.Error("_waves[" + std::to_string(i) + "]._interval", "the spawn check needs an interval above 0 seconds");
    // Checks the slots of waves that spawn nothing as well, so an unset entry is reported wherever
    // it stands.
    for (size_t k = 0; k < _waves[i].EnemiesPrefabs().size(); ++k) {
      if (!_waves[i].EnemiesPrefabs()[k])
        context.Error("_waves[" + std::to_string(i) + "]._enemiesPrefabs[" + std::to_string(k) + "]",
                      "an enemy template is needed here");
    }
  }
  if (!_sceneConfig) context.Error("_sceneConfig", "an arena needs its scene configuration");
  if (!_finalBoss) context.Error("_finalBoss", "an arena needs a final boss: its death wins the run");
}
