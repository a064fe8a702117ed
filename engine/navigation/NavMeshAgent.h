#pragma once
// Walks its object over the current NavMesh towards a destination. Each
// fixed step it follows where its object actually is (a Rigidbody on the
// object may have been pushed by the crowd or by code), finds the next corner
// of its path, turns its velocity towards it within `acceleration`, and moves:
// through the Rigidbody's velocity when there is one (the physics step moves
// it and pushes neighbours apart), else by setting the transform on the mesh.
//
// The agent keeps its own path corridor over Detour (no DetourCrowd agent): no
// local avoidance between agents, which the physics bodies do instead. A new
// destination near the old one only moves the corridor's end; a far one plans
// a new path. Speeds in units per second, distances in world units.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavCorridor.h"

namespace engine {

class NavMesh;
class Rigidbody;
class Transform;

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  void Fields(Archive& archive) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void FixedUpdate() override;
  // Its Rigidbody and the polygons of its path.
  void PrefetchUpdate() const override;

  // False (and nothing changes) when the agent is not on the mesh.
  bool SetDestination(const Vector3& destination);
  const Vector3& GetDestination() const { return _destination; }
  bool HasPath() const { return _hasPath; }
  void ResetPath();

  // Puts the agent at the mesh point nearest to position (within its height
  // and twice its radius, at least 1 unit); false if there is none. The path
  // is dropped and the velocity cleared.
  bool Warp(const Vector3& position);

  // A stopped agent keeps its path and destination but does not move.
  bool IsStopped() const { return _isStopped; }
  void SetIsStopped(bool stopped);
  bool IsOnNavMesh() const;

  Vector3 GetVelocity() const { return _velocity; }
  // Takes effect at once; the agent then turns back towards its path within
  // its acceleration (a knockback is a velocity added from outside).
  void SetVelocity(const Vector3& velocity);

  float GetSpeed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
  float GetAcceleration() const { return _acceleration; }
  void SetAcceleration(float acceleration) { _acceleration = acceleration < 0 ? 0 : acceleration; }
  float GetRadius() const { return _radius; }
  void SetRadius(float radius) { _radius = radius < 0 ? 0 : radius; }
  float GetHeight() const { return _height; }
  float GetStoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float d) { _stoppingDistance = d < 0 ? 0 : d; }

  // The agent's position on the mesh, then the corners of its path up to the
  // destination; empty without a path.
  std::vector<Vector3> GetPathCorners() const;
  // The first corner ahead (GetPathCorners()[1]) without making the list;
  // false without one.
  bool GetNextCorner(Vector3& corner) const;
  // Along the path's corners to the destination; 0 without a path.
  float GetRemainingDistance() const;
  // Where the agent stands on the mesh (its object may stand slightly off it).
  Vector3 GetNextPosition() const;

 private:
  bool Attach(const Vector3& position);
  bool Plan(const Vector3& destination);
  void Follow(const Vector3& position);
  void Place(const Vector3& onMesh);
  void Steer(NavMesh* mesh, float dt);

  float _speed = 3.5f;
  float _acceleration = 8.0f;
  float _stoppingDistance = 0.0f;
  float _radius = 0.5f;
  float _height = 2.0f;
  bool _autoBraking = true;

  mutable NavCorridor _corridor;  // corner queries only refresh what it keeps of the path's end
  Ref<Rigidbody> _rigidbody;
  Transform* _transform = nullptr;  // its object's, set when enabled
  Vector3 _destination{0, 0, 0};
  Vector3 _velocity{0, 0, 0};
  int _generation = -1;  // of the mesh the corridor lives on; -1 = not on a mesh
  bool _hasPath = false;
  bool _isStopped = false;
  bool _landing = false;
};

}  // namespace engine
