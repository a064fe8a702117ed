/*
 * Runs a 3D flock: Start sizes the collider buffer, derives the squared limits and spawns the
 * agents, and Update then moves each active agent by its behaviour's 3D move. The move is already
 * a world vector, so it is applied without conversion, height included. The context handed to the
 * behaviour is built afresh for each agent, while the collider buffer behind it is reused.
 */
#include "game/crowd/Flock3D.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/crowd/FlockAgent3D.h"
#include "game/crowd/FlockMath.h"

void Flock3D::Fields(engine::Archive& a) {
  a.Field("agentPrefab", agentPrefab);
  a.Field("behavior", behavior);
  a.Field("Target", Target);
  a.Field("startingCount", startingCount).Range(10, 500);
  a.Field("driveFactor", driveFactor).Range(1, 100);
  a.Field("maxSpeed", maxSpeed).Range(1, 100);
  a.Field("neighborRadius", neighborRadius).Range(1, 10);
  a.Field("avoidanceRadiusMultiplier", avoidanceRadiusMultiplier).Range(0, 1);
}

void Flock3D::Start() {
  squareMaxSpeed = maxSpeed * maxSpeed;
  squareNeighborRadius = neighborRadius * neighborRadius;
  squareAvoidanceRadius = squareNeighborRadius * avoidanceRadiusMultiplier * avoidanceRadiusMultiplier;
  // 250 agents give room for 500 colliders. This must be set before the first Update, since
  // GetNearbyObjects cuts its results to it.
  _colliderCapacity = static_cast<size_t>(2 * startingCount);
  _colliders.reserve(_colliderCapacity);

  const FlockAgent3D* prefab = agentPrefab ? agentPrefab->Get<FlockAgent3D>() : nullptr;
  if (!prefab) {
    engine::Log::Error("Flock3D '" + GetGameObject()->GetName() + "': field 'agentPrefab': " +
                       (agentPrefab ? "the template has no FlockAgent3D" : "no agent template"));
    // The agent list gets no entries on this path, so Update has nobody to move.
    return;
  }
  // Agents spawn around the flock, wherever it stands.
  const engine::Vector3 centre = GetTransform()->GetPosition();
  const float spread = static_cast<float>(startingCount) * AgentDensity;
  agents.clear();
  for (int i = 0; i < startingCount; ++i) {
    const engine::Vector3 ball = engine::Random::InsideUnitSphere() * spread;
    const float turn = engine::Random::Range(0.0f, 360.0f);
    engine::GameObject* copy = engine::Instantiate(prefab->GetGameObject(), GetTransform());
    engine::Transform* t = copy->GetTransform();
    // Dropping the ball's y puts every agent at the flock's own height.
    t->SetPosition(centre + engine::Vector3(ball.x, 0, ball.z));
    // A turn about world forward rolls the agent but leaves its forward unchanged. Once a
    // behaviour is set, Update replaces this rotation.
    t->SetRotation(engine::EulerDegrees({0, 0, turn}));
    copy->SetName("Agent " + std::to_string(i));
    FlockAgent3D* agent = copy->GetComponent<FlockAgent3D>();
    agent->Initialize(this);
    agents.emplace_back(agent);
  }
  engine::Log::Info("Flock3D '" + GetGameObject()->GetName() + "': " + std::to_string(startingCount) + " agents spawned");
}

std::vector<engine::Transform*> Flock3D::GetNearbyObjects(FlockAgent3D& agent) {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  if (!world) return {};
  const engine::Vector3 point = agent.GetTransform()->GetPosition();
  world->OverlapSphere(point, neighborRadius, _colliders);
  // The buffer holds 2 x startingCount colliders; any beyond go unseen.
  if (_colliders.size() > _colliderCapacity) _colliders.resize(_colliderCapacity);
  std::vector<engine::Transform*> context;
  context.reserve(_colliders.size());
  for (engine::Collider* c : _colliders) {
    // The agent's own collider is removed after the cut, so it can take up one of the buffer's
    // places.
    if (c != agent.AgentCollider()) context.push_back(c->GetTransform());
  }
  return context;
}

void Flock3D::Update() {
  if (!behavior) return;
  const float dt = engine::Time::DeltaTime();
  for (const auto& ref : agents) {
    FlockAgent3D* agent = ref.Get();
    // Missing or inactive agents are skipped but keep their place in the list, so an agent that is
    // enabled again resumes steering.
    if (!agent || !agent->IsActiveAndEnabled()) continue;
    const std::vector<engine::Transform*> context = GetNearbyObjects(*agent);
    engine::Vector3 move = behavior->CalculateMove(*agent, context, *this) * driveFactor;
    // With the defaults a wish of (3, 0, 4) becomes (30, 0, 40). Its squared length 2500 exceeds
    // 25, so it is cut back to (3, 0, 4), length 5.
    if (glm::dot(move, move) > squareMaxSpeed) move = glm::normalize(move) * maxSpeed;
    engine::Transform* t = agent->GetTransform();
    // The bound is on the squared length, so moves shorter than 1e-5 count as none and the agent
    // faces world forward.
    t->SetRotation(FlockMath::LookRotation(glm::dot(move, move) < 1e-10f ? engine::Vector3(0, 0, 1) : move));
    t->SetPosition(t->GetPosition() + move * dt);
  }
}
