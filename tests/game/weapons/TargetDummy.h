#pragma once
// A stand-in for the arena's enemies where the weapons are tested on their
// own: a scene object on the enemy layer with a body and a ball the size of
// an enemy's, standing still and taking the weapons' hits through the combat
// interface. It keeps what reached it: hit points lost, the hits, the last
// knockback power and the last slow. Dead, it leaves the scene as a pooled
// enemy does.

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/IDamageTaker.h"
#include "game/foundation/LayerEnum.h"

namespace test {

class TargetDummy : public engine::Component, public IDamageTaker {
 public:
  static TargetDummy* Create(const engine::Vector3& at, float hp) {
    auto* go = engine::GameObject::Create("Dummy");
    go->SetLayer(static_cast<int>(LayerEnum::Enemy));
    go->GetTransform()->SetPosition(at);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetFreezeRotation(true);
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.35f);
    auto* dummy = go->AddComponent<TargetDummy>();
    dummy->_hp = hp;
    dummy->_body = body;
    return dummy;
  }

  // Stands where it was put, as an enemy of speed 0 does.
  void FixedUpdate() override { _body->SetVelocity(engine::Vector3(0)); }

  engine::GameObject* DamageTakerObject() const override { return GetGameObject(); }
  bool IsDead() const override { return _hp <= 0; }
  void TakeDamage(float value, float knockbackPower) override {
    if (IsDead()) return;
    _hp -= std::min(value, _hp);
    ++hits;
    knockback = knockbackPower;
    if (IsDead()) Kill();
  }
  void ApplySlowModifier(float slowModifier, float time) override {
    slow = slowModifier;
    _slowTime = time;
    _slowEnd = engine::Time::GameTime() + time;
  }

  // Puts it elsewhere at once, as an enemy's agent is warped.
  void Warp(const engine::Vector3& at) { _body->SetPosition(at); }
  float CurrentHp() const { return _hp; }
  void Kill() {
    _hp = 0;
    GetGameObject()->SetActive(false);
  }
  // The running slow's share left, as the enemy's frozen tint shows it:
  // 1 at the slow, 0 once it is over (or without one).
  float Frozen() const {
    if (_slowTime <= 0) return 0;
    return std::clamp((_slowEnd - engine::Time::GameTime()) / _slowTime, 0.0f, 1.0f);
  }

  int hits = 0;
  float knockback = -1;  // -1 until a hit
  float slow = 1;

 private:
  float _hp = 0;
  float _slowTime = 0;
  float _slowEnd = 0;
  engine::Rigidbody* _body = nullptr;
};

}  // namespace test
