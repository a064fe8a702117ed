#pragma once
// One enemy of the arena (regular enemies, mini-bosses and final bosses
// alike): walks to its target on the navigation mesh, refreshing the path
// every _updatePathTimePeriod seconds, hits the target at most once per
// attack cooldown, takes damage with a hit tint and a knockback, can be
// slowed or frozen with a fading tint, dies with an animation and reports
// when it has strayed too far from its target.
//
// Enemies are pooled: a copy is set up once (its multipliers are fixed then)
// and revived at every spawn. They do no per-frame work of their own: the
// arena calls ManualUpdate once per frame for every tracked enemy, and a dead
// or pooled enemy costs nothing. Times are game time in seconds.
//
// The hero's weapons reach it as an IDamageTaker and the hero as an
// IContactAttacker, so neither needs to know the arena.

#include <cstdint>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/EntityData.h"
#include "game/combat/IContactAttacker.h"
#include "game/combat/IDamageTaker.h"
#include "game/config/BasicGameRulesConfig.h"
#include "game/config/EnemyConfig.h"
#include "game/config/PrefabsConfig.h"

#include <memory>

class Enemy final : public engine::Component, public IDamageTaker, public IContactAttacker {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;

  // Every spawn, before the enemy is placed. The first call for this copy
  // stores the rules and the multipliers, makes its hit points and sizes the
  // agent from the collision shape; every call then heads for the target.
  void Setup(const engine::AssetRef<BasicGameRulesConfig>& gameRules, float arenaHPMultiplier,
             float arenaDamageMultiplier);
  void SetTarget(engine::Transform* target) { _target = target; }
  engine::Transform* Target() const { return _target.Get(); }
  void SetPrefabConfig(const engine::AssetRef<PrefabsConfig>& prefabConfig) { _prefabConfig = prefabConfig; }
  // Out of range beyond `distance` units, checked every
  // disappearCheckTimeInterval seconds from now on; a distance of 0 never checks.
  void SetMaxDistance(float distance, float disappearCheckTimeInterval);
  // Full hit points (configured times the arena's multiplier), alive, no
  // slow, walking, collision shape on.
  void Revive();
  // The frame's work: out-of-range check, path refresh, facing, slow, tints.
  void ManualUpdate();
  // Asks for the memory ManualUpdate reads beyond the enemy itself (its
  // object, state, sprite and agent), for a walk over thousands of enemies.
  void PrefetchUpdate() const;

  // Loses min(value, hit points left); OnDamaged reports the requested value.
  void TakeDamage(float value, float knockbackPower) override;
  // slowModifier times the normal speed (0 = frozen) for `time` seconds;
  // replaces the running slow.
  void ApplySlowModifier(float slowModifier, float time) override;
  // One hit on the target per frame at most, and none before the cooldown
  // has passed; the run director turns OnHitPlayer into damage.
  void TryHitPlayer() override;
  void Kill();
  void Stop();
  // Ignored while the agent stands on no navigation mesh.
  void SetDestination(const engine::Vector3& position);

  int Id() const { return GetGameObject()->GetInstanceID(); }
  engine::NavMeshAgent* Agent() const { return _agent.Get(); }
  float CurrentHp() const { return _currentData ? _currentData->Hp() : 0.0f; }
  bool IsDead() const override { return _currentData && _currentData->IsDead(); }
  engine::GameObject* DamageTakerObject() const override { return GetGameObject(); }
  const EnemyConfig* Config() const { return _config.Get(); }
  void SetConfig(const engine::AssetRef<EnemyConfig>& config) { _config = config; }
  EntityData* CurrentData() const { return _currentData.get(); }
  float ArenaDamageMultiplier() const { return _arenaDamageMultiplier; }
  engine::Collider* CollisionShape() const { return _collider.Get(); }

  engine::Event<const EnemyConfig*, float> OnHitPlayer;  // (config, arena damage multiplier)
  engine::Event<Enemy*, float> OnDamaged;                // (self, requested damage)
  engine::Event<Enemy*> OnDeath;
  engine::Event<Enemy*> OnOutOfRange;

 private:
  void Knockback(float power);
  engine::Routine RaiseOutOfRangeAtEndOfFrame();
  void UpdateFacing();

  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Transform* _transform = nullptr;  // its object's, for good from Awake
  engine::Ref<engine::Transform> _target;
  float _updatePathTimePeriod = 2;
  engine::AssetRef<EnemyConfig> _config;
  engine::Ref<engine::Collider> _collider;
  float _nextPathUpdateTime = -1;
  float _nextDisappearCheckTime = -1;
  float _nextHitTime = 0;
  float _disappearMaxSqrDistance = 0;  // 0: no distance check
  float _disappearCheckTimeInterval = 0;
  engine::AssetRef<PrefabsConfig> _prefabConfig;  // kept for the enemy; not read by it
  std::shared_ptr<EntityData> _currentData;        // made by the first Setup
  engine::Ref<engine::Animator> _animator;
  float _currentSlowMod = 0;  // speed factor while slowed (0 = frozen)
  float _slowStartTime = 0;
  float _slowUntilTime = 0;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::AssetRef<BasicGameRulesConfig> _gameRulesConfig;
  int _shaderFrozenColorID = -1;
  int _shaderFrozenID = -1;
  int _shaderDamageColorID = -1;
  int _shaderDamageID = -1;
  float _damageStartTime = -1;
  bool _isInitialized = false;
  float _arenaHPMultiplier = 1;
  float _arenaDamageMultiplier = 1;
  int64_t _lastFixedUpdateFrame = -1;  // frame of the last hit attempt
  bool _outOfRangePending = false;     // a report waits for the end of the frame
  engine::Vector3 _destination{0, 0, 0};  // the agent's, as last set (only the enemy sets it)
  // What ManualUpdate last wrote to the agent, the animator and the sprite,
  // so that a frame that changes nothing touches none of them. Not valid
  // after Revive: the first frame writes everything.
  struct Shown {
    bool valid = false;
    bool flip = false;
    float speedFactor = 1;  // of the agent's and the animator's speed
    float frozen = 0;
    float damage = 0;
  };
  Shown _shown;
};
