#pragma once
// The hit points and death flag of a living entity (an enemy; the hero's
// PlayerEntityData extends it). Setting the hit points always raises
// OnHpChange with the new value, also when it did not change; the
// constructor stores them silently, since nothing has subscribed yet.

#include "engine/core/Event.h"

class EntityData {
 public:
  explicit EntityData(float hp) : _hp(hp) {}
  virtual ~EntityData() = default;
  EntityData(const EntityData&) = delete;
  EntityData& operator=(const EntityData&) = delete;

  bool IsDead() const { return _isDead; }
  void SetIsDead(bool dead) { _isDead = dead; }

  float Hp() const { return _hp; }
  void SetHp(float hp) {
    _hp = hp;
    OnHpChange.Invoke(hp);
  }

  // Raised by SetHp with the new hit points.
  engine::Event<float> OnHpChange;

 private:
  bool _isDead = false;
  float _hp;
};
