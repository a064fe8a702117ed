#pragma once
// The engine's sandbox level (`--scene sandbox`): a marker steered by the
// keys and a crowd that chases it on the navmesh, turning to face its way and
// flashing when it touches the sensor ring around the marker. It exercises
// input, physics triggers, navigation and sprite drawing together, without
// any of the game's rules.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class NavMeshAgent;
class SpriteRenderer;
}  // namespace engine

// Moves its object along the raw axes at `speed` units per second.
class SandboxMover : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Update() override;

 private:
  float _speed = 5;
};

// Sends its agent after `target` and mirrors the sprite to face the way it
// goes; the sprite flashes (its hit tint) while it touches a trigger.
class SandboxChaser : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<engine::Transform> _target;
  engine::NavMeshAgent* _agent = nullptr;
  engine::SpriteRenderer* _sprite = nullptr;
  int _touching = 0;
  float _flash = 0;
};

// Fills the level with `count` copies of the chaser template in a ring.
class SandboxCrowd : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Start() override;

 private:
  engine::Ref<engine::GameObject> _chaser;
  engine::Ref<engine::Transform> _target;
  int _count = 60;
  float _radius = 12;
};

void RegisterSandboxTypes();
