#pragma once
// One arena: its scene, wave timing (seconds), the boss leash radius and the
// out-of-range distance (world units), the hit-point and damage multipliers
// of each loop, the final boss and the waves. The id keys the arena's loop
// count in the saved progress. Loading raises a disappear distance below the
// circle radius to it, with a warning, as an editor would on edit.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "game/config/SceneDataConfig.h"
#include "game/config/WaveData.h"

class ArenaConfig : public engine::Asset {
 public:
  using TemplateRef = engine::AssetRef<engine::Template>;

  // The multipliers of one loop. The run uses entry min(loop count, count - 1).
  class CycleMultiplyData {
   public:
    CycleMultiplyData() = default;
    CycleMultiplyData(float hp, float damage) : _hpMultiplier(hp), _damageMultiplier(damage) {}
    void Fields(engine::Archive& a);
    float HPMultiplier() const { return _hpMultiplier; }
    float DamageMultiplier() const { return _damageMultiplier; }

   private:
    float _hpMultiplier = 0;
    float _damageMultiplier = 0;
  };

  static constexpr const char* kDisappearWarning =
      "Disappear Distance must be higher than Circle Radius! Setting to to the same value.";

  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  uint16_t Id() const { return _id; }
  const engine::AssetRef<SceneDataConfig>& SceneConfig() const { return _sceneConfig; }
  const std::string& Name() const { return _name; }
  float WaveDuration() const { return _waveDuration; }
  float CircleRadius() const { return _circleRadius; }
  std::span<const CycleMultiplyData> CycleMultiplyDatas() const { return _cycleMultiplyData; }
  float DisappearDistance() const { return _disappearDistance; }
  float DisappearCheckTimeInterval() const { return _disappearCheckTimeInterval; }
  int StartMobsCount() const { return _startMobsCount; }
  const TemplateRef& StartMobPrefab() const { return _startMobPrefab; }
  const TemplateRef& FinalBoss() const { return _finalBoss; }
  const std::vector<WaveData>& Waves() const { return _waves; }
  // The fight music of this arena (clip paths); empty: the audio configuration's fight music.
  const std::vector<std::string>& FightMusicClips() const { return _fightMusicClips; }

 private:
  uint16_t _id = 1;
  engine::AssetRef<SceneDataConfig> _sceneConfig;
  std::string _name = "Arena name";
  float _waveDuration = 60;
  float _circleRadius = 10;
  std::vector<CycleMultiplyData> _cycleMultiplyData;
  float _disappearDistance = 20;
  float _disappearCheckTimeInterval = 2;
  int _startMobsCount = 0;
  TemplateRef _startMobPrefab;  // not read by the run
  TemplateRef _finalBoss;
  std::vector<WaveData> _waves;
  std::vector<std::string> _fightMusicClips;
};
