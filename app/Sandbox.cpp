/*
 * Drives a small test level with three components. The mover turns the input axes into movement,
 * the chaser feeds its target's position to a navmesh agent each frame and derives the sprite's
 * facing and tint from what comes back, and the crowd clones a chaser template at start. The
 * components must be registered through RegisterSandboxTypes under the names the content uses.
 */
#include "app/Sandbox.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

void SandboxMover::Fields(engine::Archive& a) { a.Field("speed", _speed).Min(0.0f); }

void SandboxMover::Update() {
  const engine::Vector3 dir(engine::Input::GetAxisRaw("Horizontal"), 0, engine::Input::GetAxisRaw("Vertical"));
  // Normalizing keeps a diagonal as fast as a straight move: (1, 0, 1) becomes about (0.71, 0,
  // 0.71). The safe variant is for the zero vector when no key is held.
  GetTransform()->Translate(engine::SafeNormalize(dir) * _speed * engine::Time::DeltaTime());
}

void SandboxChaser::Fields(engine::Archive& a) { a.Field("target", _target); }

void SandboxChaser::Start() {
  _agent = GetComponent<engine::NavMeshAgent>();
  _sprite = GetGameObject()->GetComponentInChildren<engine::SpriteRenderer>();
}

void SandboxChaser::Update() {
  if (_agent && _target) _agent->SetDestination(_target->GetPosition());
  if (!_sprite) return;
  if (_agent) {
    const float vx = _agent->GetVelocity().x;
    // Below 0.05 the sprite keeps its last facing, so it does not flicker while the agent is
    // nearly still.
    if (std::abs(vx) > 0.05f) _sprite->SetFlipX(vx > 0);  // the art faces left
  }
  // Full tint while at least one trigger is touched; after that it fades by 4 per second, from 1
  // to 0 in a quarter of a second.
  _flash = _touching > 0 ? 1.0f : std::max(0.0f, _flash - engine::Time::DeltaTime() * 4);
  _sprite->GetMaterial().SetFloat("_Damage", _flash);
}

// A count rather than a flag, so leaving one of two overlapping triggers keeps the flash on.
void SandboxChaser::OnTriggerEnter(engine::Collider&) { ++_touching; }
void SandboxChaser::OnTriggerExit(engine::Collider&) { _touching = std::max(0, _touching - 1); }

void SandboxCrowd::Fields(engine::Archive& a) {
  a.Field("chaser", _chaser);
  a.Field("target", _target);
  a.Field("count", _count).Min(0);
  a.Field("radius", _radius).Min(0.0f);
}

void SandboxCrowd::Start() {
  if (!_chaser) {
    engine::Log::Error("the sandbox crowd has no chaser template");
    return;
  }
  _chaser->SetActive(false);
  for (int i = 0; i < _count; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(_count, 1));
    // The factor runs from 0.8 to 1.2, so a radius of 12 scatters the copies between 9.6 and 14.4.
    const float r = _radius * (0.8f + 0.4f * engine::Random::Value());
    engine::GameObject* copy = engine::Instantiate(_chaser.Get(), nullptr);
    copy->GetTransform()->SetPosition({std::cos(angle) * r, 0, std::sin(angle) * r});
    copy->SetActive(true);
    // The agent is warped to the spot its transform was just given, so that it starts from there.
    if (auto* agent = copy->GetComponent<engine::NavMeshAgent>()) agent->Warp(copy->GetTransform()->GetPosition());
  }
  engine::Log::Info("sandbox: " + std::to_string(_count) + " chasers placed");
}

void RegisterSandboxTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterComponent<SandboxMover>("SandboxMover");
  r.RegisterComponent<SandboxChaser>("SandboxChaser");
  r.RegisterComponent<SandboxCrowd>("SandboxCrowd");
}
