/*
 * Spawns a flat flock's agents once, then steers them every frame on the ground plane. Start
 * derives the squared limits and fills the agent list, and Update relies on both. For each agent,
 * Update gathers the nearby transforms, asks the behaviour for a 2D move, limits it and applies it
 * at once, so agents later in the list are steered after earlier ones have moved.
 */
#include "game/crowd/Flock.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockMath.h"

void Flock::Fields(engine::Archive& a) {
  a.Field("agentPrefab", agentPrefab);
  a.Field("behavior", behavior);
  a.Field("startingCount", startingCount).Range(10, 500);
  a.Field("driveFactor", driveFactor).Range(1, 100);
  a.Field("maxSpeed", maxSpeed).Range(1, 100);
  a.Field("neighborRadius", neighborRadius).Range(1, 10);
  a.Field("avoidanceRadiusMultiplier", avoidanceRadiusMultiplier).Range(0, 1);
}

void Flock::Start() {
  // Squares let lengths be compared without a square root. They are taken once here, so a later
  // change to maxSpeed does not move the threshold Update tests.
  squareMaxSpeed = maxSpeed * maxSpeed;
  squareNeighborRadius = neighborRadius * neighborRadius;
  // With the defaults 1.5 and 0.5 this is 2.25 * 0.25 = 0.5625, the square of 0.75.
  squareAvoidanceRadius = squareNeighborRadius * avoidanceRadiusMultiplier * avoidanceRadiusMultiplier;

  const FlockAgent* prefab = agentPrefab ? agentPrefab->Get<FlockAgent>() : nullptr;
  if (!prefab) {
    engine::Log::Error("Flock '" + GetGameObject()->GetName() + "': field 'agentPrefab': " +
                       (agentPrefab ? "the template has no FlockAgent" : "no agent template"));
    return;
  }
  // Agents spawn around the flock, wherever it stands.
  const engine::Vector3 centre = GetTransform()->GetPosition();
  // The disc's radius: 250 agents give 250 * 0.08 = 20 units. Area grows with the square of the
  // count, so larger flocks start out sparser.
  const float spread = static_cast<float>(startingCount) * AgentDensity;
  agents.clear();
  for (int i = 0; i < startingCount; ++i) {
    const engine::Vector2 disc = engine::Random::InsideUnitCircle() * spread;
    const float turn = engine::Random::Range(0.0f, 360.0f);
    engine::GameObject* copy = engine::Instantiate(prefab->GetGameObject(), GetTransform());
    engine::Transform* t = copy->GetTransform();
    // About the flat plane's normal, which is world up.
    t->SetPosition(centre + FlockMath::FromFlat(disc));
    t->SetRotation(engine::EulerDegrees({0, turn, 0}));
    copy->SetName("Agent " + std::to_string(i));
    // The copied object is the one that carries the template's FlockAgent, so this lookup has a
    // component to find.
    FlockAgent* agent = copy->GetComponent<FlockAgent>();
    agent->Initialize(this);
    agents.emplace_back(agent);
  }
  engine::Log::Info("Flock '" + GetGameObject()->GetName() + "': " + std::to_string(startingCount) + " agents spawned");
}

std::vector<engine::Transform*> Flock::GetNearbyObjects(FlockAgent& agent) {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  if (!world) return {};
  const engine::Vector3 point = agent.GetTransform()->GetPosition();
  world->OverlapSphere(point, neighborRadius, _nearby);
  std::vector<engine::Transform*> context;
  context.reserve(_nearby.size());
  for (engine::Collider* c : _nearby) {
    // The test is per collider: an agent without one excludes nothing, and a neighbour with two
    // colliders in range is listed twice.
    if (c != agent.AgentCollider()) context.push_back(c->GetTransform());
  }
  return context;
}

void Flock::Update() {
  if (!behavior) return;
  const float dt = engine::Time::DeltaTime();
  for (const auto& ref : agents) {
    FlockAgent* agent = ref.Get();
    if (!agent || !agent->IsActiveAndEnabled()) continue;
    const std::vector<engine::Transform*> context = GetNearbyObjects(*agent);
    engine::Vector2 move = behavior->CalculateMove(*agent, context, *this) * driveFactor;
    // The drive factor is applied before the limit, so a wish of length 1 becomes 10 and is cut to
    // 5 with the defaults, direction kept. A zero move never gets here to be normalized.
    if (glm::dot(move, move) > squareMaxSpeed) move = glm::normalize(move) * maxSpeed;
    const engine::Vector3 step = FlockMath::FromFlat(move);
    engine::Transform* t = agent->GetTransform();
    t->SetRotation(FlockMath::LookRotation(glm::dot(move, move) < 1e-10f ? engine::Vector3(0, 0, 1) : step));
    t->SetPosition(t->GetPosition() + step * dt);
  }
}
