#include "game/arena/Enemy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"

namespace {

// The main camera's projection, worked out once per frame for every enemy's
// facing rather than once per enemy. Keyed by the camera's instance id
// (never reused) and the frame number.
const engine::CameraView* FrameView() {
  static engine::CameraView view;
  static int cameraId = -1;
  static int64_t frame = -1;
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return nullptr;
  const int64_t now = engine::Time::FrameCount();
  if (camera->GetInstanceID() != cameraId || now != frame) {
    view = camera->View();
    cameraId = camera->GetInstanceID();
    frame = now;
  }
  return &view;
}

}  // namespace

void Enemy::Fields(engine::Archive& a) {
  a.Field("_agent", _agent);
  a.Field("_updatePathTimePeriod", _updatePathTimePeriod).Min(0.0f);
  a.Field("_config", _config);
  if (a.IsLoading() && !_config) a.Error(a.FieldPath("_config"), "an enemy needs its kind (an EnemyConfig file)");
  a.Field("_collider", _collider);
  a.Field("_animator", _animator);
  a.Field("_spriteRenderer", _spriteRenderer);
}

void Enemy::Awake() {
  _transform = GetTransform();
  // Templates name their parts; an enemy put together in code finds them.
  if (!_agent) _agent = GetComponent<engine::NavMeshAgent>();
  if (!_collider) _collider = GetComponent<engine::Collider>();
  if (!_animator) _animator = GetGameObject()->GetComponentInChildren<engine::Animator>(true);
  if (!_spriteRenderer) _spriteRenderer = GetGameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
  if (engine::NavMeshAgent* agent = _agent.Get()) _destination = agent->GetDestination();
}

void Enemy::Setup(const engine::AssetRef<BasicGameRulesConfig>& gameRules, float arenaHPMultiplier,
                  float arenaDamageMultiplier) {
  if (!_isInitialized) {
    if (!_config) {
      engine::Log::Error("Enemy " + GetGameObject()->GetName() + ": _config is not set; it cannot be set up");
      return;
    }
    _gameRulesConfig = gameRules;
    _isInitialized = true;
    _currentData = std::make_shared<EntityData>(_config->Hp() * arenaHPMultiplier);
    if (engine::NavMeshAgent* agent = _agent.Get()) {
      agent->SetSpeed(_config->Speed());
      // The agent is as wide as the body, plus a margin so that neighbours'
      // paths keep clear of it.
      engine::Collider* shape = _collider.Get();
      if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(shape)) {
        agent->SetRadius(capsule->GetRadius() + 0.1f);
      } else if (auto* box = dynamic_cast<engine::BoxCollider*>(shape)) {
        agent->SetRadius(box->GetSize().x * 0.5f + 0.1f);
      } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(shape)) {
        agent->SetRadius(sphere->GetRadius() + 0.1f);
      }
    }
    _shaderFrozenColorID = engine::Material::PropertyToID("_FrozenColor");
    _shaderFrozenID = engine::Material::PropertyToID("_Frozen");
    _shaderDamageColorID = engine::Material::PropertyToID("_DamageColor");
    _shaderDamageID = engine::Material::PropertyToID("_Damage");
    _arenaHPMultiplier = arenaHPMultiplier;
    _arenaDamageMultiplier = arenaDamageMultiplier;
  }
  if (engine::Transform* target = _target.Get()) SetDestination(target->GetPosition());
}

void Enemy::SetMaxDistance(float distance, float disappearCheckTimeInterval) {
  _disappearMaxSqrDistance = distance * distance;
  _disappearCheckTimeInterval = disappearCheckTimeInterval;
  _nextDisappearCheckTime = engine::Time::GameTime() + disappearCheckTimeInterval;
}

void Enemy::Revive() {
  if (!_currentData) {
    engine::Log::Error("Enemy " + GetGameObject()->GetName() + ": Revive before Setup");
    return;
  }
  _currentData->SetHp(_arenaHPMultiplier * (_config ? _config->Hp() : 0.0f));
  _currentData->SetIsDead(false);
  _currentSlowMod = 0;
  _slowUntilTime = 0;
  // Placing the copy dropped the path that Setup planned: plan it again on
  // this life's first frame rather than at the old life's next refresh.
  _nextPathUpdateTime = -1;
  // A report still waiting when the copy went back to the pool was dropped with it.
  _outOfRangePending = false;
  _shown = Shown{};
  if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetIsStopped(false);
  if (engine::Collider* shape = _collider.Get()) shape->SetEnabled(true);
}

void Enemy::SetDestination(const engine::Vector3& position) {
  engine::NavMeshAgent* agent = _agent.Get();
  if (agent && agent->IsOnNavMesh()) {
    agent->SetDestination(position);
    _destination = agent->GetDestination();
  }
}

void Enemy::Stop() {
  if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetIsStopped(true);
}

void Enemy::ManualUpdate() {
  // input: game time, the target's position, the running slow and last hit
  // in/out state: the next distance check and path refresh times
  // output: agent destination and speed, animator speed, sprite facing and
  //   tints; an out-of-range report at the end of the frame
  if (!_currentData || _currentData->IsDead()) return;
  const float now = engine::Time::GameTime();
  engine::Transform* self = _transform ? _transform : GetTransform();
  engine::Transform* target = _target.Get();

  if (_disappearMaxSqrDistance > 0 && now > _nextDisappearCheckTime) {
    _nextDisappearCheckTime += _disappearCheckTimeInterval;
    if (target && !_outOfRangePending) {
      const engine::Vector3 d = target->GetPosition() - self->GetPosition();
      if (glm::dot(d, d) > _disappearMaxSqrDistance) StartCoroutine(RaiseOutOfRangeAtEndOfFrame());
    }
  }

  if (now > _nextPathUpdateTime && target) {
    SetDestination(target->GetPosition());
    _nextPathUpdateTime = now + _updatePathTimePeriod;
  }

  UpdateFacing();

  // The speeds and tints are written only when they change: most frames
  // leave the agent, the animator and the sprite's material untouched.
  float speedFactor = 1;
  float frozen = 0;
  if (now < _slowUntilTime) {
    speedFactor = _currentSlowMod;
    const float length = _slowUntilTime - _slowStartTime;
    const float done = length > 0 ? (now - _slowStartTime) / length : 1.0f;
    frozen = 1.0f - std::clamp(done, 0.0f, 1.0f);
  }
  if (!_shown.valid || speedFactor != _shown.speedFactor) {
    const float speed = _config ? _config->Speed() : 0.0f;
    if (engine::Animator* animator = _animator.Get()) animator->SetSpeed(speedFactor);
    if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetSpeed(speedFactor * speed);
    _shown.speedFactor = speedFactor;
  }

  if (_gameRulesConfig) {
    const BasicGameRulesConfig& rules = *_gameRulesConfig;
    // A zero duration shows no hit flash at all rather than dividing by zero.
    const float duration = rules.EnemyDamagedDuration();
    const float damage = duration > 0 ? std::max(0.0f, 1.0f - (now - _damageStartTime) / duration) : 0.0f;
    if (!_shown.valid || frozen != _shown.frozen || damage != _shown.damage) {
      if (engine::SpriteRenderer* sprite = _spriteRenderer.Get()) {
        // The tint colours are the rules' and never change: once a life.
        engine::Material& material = sprite->GetMaterial();
        if (!_shown.valid) material.SetColor(_shaderFrozenColorID, rules.EnemyFrozenColor());
        if (!_shown.valid || frozen != _shown.frozen) material.SetFloat(_shaderFrozenID, frozen);
        if (!_shown.valid) material.SetColor(_shaderDamageColorID, rules.EnemyDamagedColor());
        if (!_shown.valid || damage != _shown.damage) material.SetFloat(_shaderDamageID, damage);
      }
      _shown.frozen = frozen;
      _shown.damage = damage;
    }
  }
  _shown.valid = true;
}

void Enemy::PrefetchUpdate() const {
  __builtin_prefetch(_currentData.get());
  if (const char* sprite = static_cast<const char*>(_spriteRenderer.Address())) {
    for (int line = 0; line < 4; ++line) __builtin_prefetch(sprite + 64 * line);
  }
  if (const char* agent = static_cast<const char*>(_agent.Address())) {
    __builtin_prefetch(agent);
    __builtin_prefetch(agent + 64);
  }
  if (_transform) {
    __builtin_prefetch(&_transform->GetLocalPosition());
    __builtin_prefetch(_transform->ParentAddress());
  }
}

void Enemy::UpdateFacing() {
  const engine::CameraView* view = FrameView();
  if (!view) return;
  // Pictures face left; mirrored exactly when the way ahead lies to the right on screen.
  const float destinationX = view->WorldToViewport(_destination).x;
  const engine::Transform* self = _transform ? _transform : GetTransform();
  const float selfX = view->WorldToViewport(self->GetPosition()).x;
  const bool flip = destinationX > selfX;
  if (_shown.valid && flip == _shown.flip) return;
  engine::SpriteRenderer* sprite = _spriteRenderer.Get();
  if (!sprite || !_agent) return;
  sprite->SetFlipX(flip);
  _shown.flip = flip;
}

engine::Routine Enemy::RaiseOutOfRangeAtEndOfFrame() {
  // Deferred so that the arena's walk over its enemies never sees its set change.
  _outOfRangePending = true;
  co_await engine::WaitForEndOfFrame{};
  _outOfRangePending = false;
  if (!IsDead()) OnOutOfRange.Invoke(this);
}

void Enemy::TryHitPlayer() {
  if (!_currentData || _currentData->IsDead()) return;
  const int64_t frame = engine::Time::FrameCount();
  if (_lastFixedUpdateFrame == frame) return;
  _lastFixedUpdateFrame = frame;
  const float now = engine::Time::GameTime();
  if (_nextHitTime > now) return;
  _nextHitTime = now + (_config ? _config->AttackCooldown() : 0.0f);
  OnHitPlayer.Invoke(_config.Get(), _arenaDamageMultiplier);
}

void Enemy::TakeDamage(float value, float knockbackPower) {
  if (!_currentData || _currentData->IsDead()) return;
  const float dealt = std::min(_currentData->Hp(), value);
  _currentData->SetHp(_currentData->Hp() - dealt);
  _damageStartTime = engine::Time::GameTime();
  OnDamaged.Invoke(this, value);
  if (_currentData->Hp() > 0) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Hit");
    Knockback(knockbackPower);
  } else if (!_currentData->IsDead()) {
    Kill();
  }
}

void Enemy::Knockback(float power) {
  engine::NavMeshAgent* agent = _agent.Get();
  if (!agent) return;
  // Pushed back from where it is heading: the next corner of its path, or
  // the target itself when the path is too short to have one.
  engine::Vector3 from;
  if (!agent->GetNextCorner(from)) {
    engine::Transform* target = _target.Get();
    if (!target) return;
    from = target->GetPosition();
  }
  const engine::Vector3 direction = engine::SafeNormalize(GetTransform()->GetPosition() - from);
  const float resistance = _config ? _config->KnockbackResistance() : 0.0f;
  agent->SetVelocity(agent->GetVelocity() + direction * (1.0f - resistance) * power);
}

void Enemy::ApplySlowModifier(float slowModifier, float time) {
  _currentSlowMod = slowModifier;
  _slowStartTime = engine::Time::GameTime();
  _slowUntilTime = _slowStartTime + time;
}

void Enemy::Kill() {
  // Dying twice would report a second death (and a second drop).
  if (!_currentData || _currentData->IsDead()) return;
  engine::Animator* animator = _animator.Get();
  if (animator) animator->SetSpeed(1);
  _shown.valid = false;
  _currentData->SetHp(0);
  _currentData->SetIsDead(true);
  Stop();
  if (animator) animator->SetTrigger("isDead");
  if (engine::Collider* shape = _collider.Get()) shape->SetEnabled(false);
  OnDeath.Invoke(this);
}
