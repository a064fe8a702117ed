#pragma once
// What the flat and 3D flock managers share (Flock and Flock3D, each
// naming itself as Self): before its first frame the manager spawns
// startingCount agents from its template around itself, spread wider the
// more agents there are; every frame it gathers each agent's context (the
// colliders within neighborRadius, the agent's own left out), asks its
// behaviour for a move, multiplies it by driveFactor, limits it to maxSpeed
// and moves the agent, which faces along the move (world forward when there
// is none). Move is the flavour's vector; Self supplies where an agent
// spawns and how it is turned (SpawnPlacement), and the names its messages
// give (kName, kAgentName). Distances are world units, speeds world units
// per second.

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/crowd/FlockMath.h"

template <class Self, class Agent, class Behaviour, class Move>
class FlockBase : public engine::Component {
 public:
  static constexpr float AgentDensity = 0.08f;  // spawn spread per agent

  void Fields(engine::Archive& a) override {
    a.Field("agentPrefab", agentPrefab);
    a.Field("behavior", behavior);
    MoreFields(a);
    a.Field("startingCount", startingCount).Range(10, 500);
    a.Field("driveFactor", driveFactor).Range(1, 100);
    a.Field("maxSpeed", maxSpeed).Range(1, 100);
    a.Field("neighborRadius", neighborRadius).Range(1, 10);
    a.Field("avoidanceRadiusMultiplier", avoidanceRadiusMultiplier).Range(0, 1);
  }

  void Start() override {
    squareMaxSpeed = maxSpeed * maxSpeed;
    squareNeighborRadius = neighborRadius * neighborRadius;
    squareAvoidanceRadius = squareNeighborRadius * avoidanceRadiusMultiplier * avoidanceRadiusMultiplier;
    PrepareStart();

    const std::string name = std::string(Self::kName) + " '" + GetGameObject()->GetName() + "'";
    const Agent* prefab = agentPrefab ? agentPrefab->template Get<Agent>() : nullptr;
    if (!prefab) {
      engine::Log::Error(name + ": field 'agentPrefab': " +
                         (agentPrefab ? "the template has no " + std::string(Self::kAgentName)
                                      : std::string("no agent template")));
      return;
    }
    // Agents spawn around the flock, wherever it stands.
    const engine::Vector3 centre = GetTransform()->GetPosition();
    const float spread = static_cast<float>(startingCount) * AgentDensity;
    agents.clear();
    for (int i = 0; i < startingCount; ++i) {
      const auto [offset, rotation] = Self::SpawnPlacement(spread);
      engine::GameObject* copy = engine::Instantiate(prefab->GetGameObject(), GetTransform());
      engine::Transform* t = copy->GetTransform();
      t->SetPosition(centre + offset);
      t->SetRotation(rotation);
      copy->SetName("Agent " + std::to_string(i));
      Agent* agent = copy->template GetComponent<Agent>();
      agent->Initialize(static_cast<Self*>(this));
      agents.emplace_back(agent);
    }
    engine::Log::Info(name + ": " + std::to_string(startingCount) + " agents spawned");
  }

  void Update() override {
    if (!behavior) return;
    const float dt = engine::Time::DeltaTime();
    for (const auto& ref : agents) {
      Agent* agent = ref.Get();
      if (!agent || !agent->IsActiveAndEnabled()) continue;
      const std::vector<engine::Transform*> context = GetNearbyObjects(*agent);
      Move move = behavior->CalculateMove(*agent, context, static_cast<Self&>(*this)) * driveFactor;
      if (glm::dot(move, move) > squareMaxSpeed) move = glm::normalize(move) * maxSpeed;
      const engine::Vector3 step = ToWorld(move);
      engine::Transform* t = agent->GetTransform();
      t->SetRotation(FlockMath::LookRotation(glm::dot(move, move) < 1e-10f ? engine::Vector3(0, 0, 1) : step));
      t->SetPosition(t->GetPosition() + step * dt);
    }
  }

  float SquareAvoidanceRadius() const { return squareAvoidanceRadius; }
  // The transforms of the colliders within neighborRadius of the agent, its
  // own left out.
  std::vector<engine::Transform*> GetNearbyObjects(Agent& agent) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
    if (!world) return {};
    const engine::Vector3 point = agent.GetTransform()->GetPosition();
    world->OverlapSphere(point, neighborRadius, _colliders);
    if (_colliderCapacity > 0 && _colliders.size() > _colliderCapacity) _colliders.resize(_colliderCapacity);
    std::vector<engine::Transform*> context;
    context.reserve(_colliders.size());
    for (engine::Collider* c : _colliders) {
      if (c != agent.AgentCollider()) context.push_back(c->GetTransform());
    }
    return context;
  }

  engine::AssetRef<engine::Template> agentPrefab;
  std::vector<engine::Ref<Agent>> agents;  // spawn order
  engine::AssetRef<Behaviour> behavior;
  int startingCount = 250;
  float driveFactor = 10;
  float maxSpeed = 5;
  float neighborRadius = 1.5f;
  float avoidanceRadiusMultiplier = 0.5f;  // of neighborRadius
  float squareMaxSpeed = 0;
  float squareNeighborRadius = 0;

 protected:
  // A flavour's own fields, read after behavior.
  virtual void MoreFields(engine::Archive&) {}
  // Runs at the start of Start, once the squared limits are set.
  virtual void PrepareStart() {}

  // The overlap query's reused result buffer, cut to _colliderCapacity
  // entries when that is above 0.
  std::vector<engine::Collider*> _colliders;
  size_t _colliderCapacity = 0;

 private:
  static engine::Vector3 ToWorld(const engine::Vector2& flat) { return FlockMath::FromFlat(flat); }
  static engine::Vector3 ToWorld(const engine::Vector3& world) { return world; }

  float squareAvoidanceRadius = 0;
};
