#include "engine/navigation/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr int kMaxPath = 256;      // polygons in a corridor
constexpr int kSteerCorners = 2;   // looked ahead each step
constexpr int kListCorners = 32;   // for GetPathCorners and GetRemainingDistance
constexpr float kArrived = 0.01f;  // closer than this to the end is there

float Flat(const Vector3& a, const float* b) {
  const float dx = a.x - b[0];
  const float dz = a.z - b[2];
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

NavMeshAgent::NavMeshAgent() : _corridor(kMaxPath) {}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Fields(Archive& a) {
  a.Field("speed", _speed).Min(0.0f);
  a.Field("acceleration", _acceleration).Min(0.0f);
  a.Field("stoppingDistance", _stoppingDistance).Min(0.0f);
  a.Field("radius", _radius).Min(0.0f);
  a.Field("height", _height).Min(0.01f);
  a.Field("autoBraking", _autoBraking);
}

void NavMeshAgent::OnEnable() {
  _transform = GetTransform();
  _rigidbody = GetComponent<Rigidbody>();
  Attach(_transform->GetPosition());
}

void NavMeshAgent::Start() { _rigidbody = GetComponent<Rigidbody>(); }

void NavMeshAgent::OnDisable() {
  _generation = -1;
  _hasPath = false;
  _velocity = Vector3(0);
}

bool NavMeshAgent::IsOnNavMesh() const {
  const NavMesh* mesh = NavMesh::Current();
  return mesh && mesh->IsBuilt() && _generation == mesh->Generation();
}

bool NavMeshAgent::Attach(const Vector3& position) {
  _generation = -1;
  NavMesh* mesh = NavMesh::Current();
  if (!mesh || !mesh->IsBuilt()) return false;
  const float reach = std::max(2 * _radius, 1.0f);
  Vector3 nearest;
  const dtPolyRef ref = mesh->FindNearest(position, Vector3(reach, _height, reach), nearest);
  if (!ref) return false;
  _corridor.Reset(ref, &nearest.x);
  _generation = mesh->Generation();
  return true;
}

bool NavMeshAgent::Plan(const Vector3& destination) {
  NavMesh* mesh = NavMesh::Current();
  // The destination may lie off the mesh (beside an obstacle, beyond an
  // edge): aim at the nearest mesh point within a few units.
  const float reach = std::max(4 * _radius, 4.0f);
  Vector3 end;
  const dtPolyRef endRef = mesh->FindNearest(destination, Vector3(reach, _height + reach, reach), end);
  if (!endRef) return false;
  dtPolyRef path[kMaxPath];
  int count = 0;
  mesh->Query()->findPath(_corridor.FirstPoly(), endRef, _corridor.Pos(), &end.x, mesh->Filter(), path,
                          &count, kMaxPath);
  if (count == 0) return false;
  // An unreachable end: go as near as the last reachable polygon allows.
  if (path[count - 1] != endRef) mesh->Query()->closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
  _corridor.SetCorridor(&end.x, path, count);
  _hasPath = true;
  return true;
}

bool NavMeshAgent::SetDestination(const Vector3& destination) {
  if (!IsOnNavMesh() && !Attach(GetTransform()->GetPosition())) return false;
  _destination = destination;
  if (_hasPath && Flat(destination, _corridor.Target()) <= 2.0f + 2 * _radius) {
    // A chased target that moved a little: slide the corridor's end along
    // the surface instead of searching again.
    NavMesh* mesh = NavMesh::Current();
    if (_corridor.MoveTargetPosition(&destination.x, *mesh) &&
        Flat(destination, _corridor.Target()) <= std::max(_radius, 0.25f)) {
      return true;
    }
  }
  return Plan(destination);
}

void NavMeshAgent::ResetPath() {
  _hasPath = false;
  if (_corridor.FirstPoly()) _corridor.Reset(_corridor.FirstPoly(), _corridor.Pos());
}

bool NavMeshAgent::Warp(const Vector3& position) {
  NavMesh* mesh = NavMesh::Current();
  if (!mesh || !mesh->IsBuilt()) return false;
  const float reach = std::max(2 * _radius, 1.0f);
  Vector3 nearest;
  const dtPolyRef ref = mesh->FindNearest(position, Vector3(reach, _height, reach), nearest);
  if (!ref) return false;
  _corridor.Reset(ref, &nearest.x);
  _generation = mesh->Generation();
  _hasPath = false;
  _velocity = Vector3(0);
  if (Rigidbody* rb = _rigidbody.Get(); rb && rb->IsActiveAndEnabled()) {
    rb->SetVelocity(Vector3(0));
    rb->SetPosition(nearest);
  } else {
    Place(nearest);
  }
  return true;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  _isStopped = stopped;
  if (stopped) SetVelocity(Vector3(0));
}

void NavMeshAgent::SetVelocity(const Vector3& velocity) {
  _velocity = Vector3(velocity.x, 0, velocity.z);
  _landing = false;
  if (Rigidbody* rb = _rigidbody.Get(); rb && rb->IsActiveAndEnabled()) rb->SetVelocity(_velocity);
}

void NavMeshAgent::Place(const Vector3& onMesh) {
  if (!_transform) _transform = GetTransform();  // warped before it was ever enabled
  _transform->SetPosition(onMesh);
}

void NavMeshAgent::Follow(const Vector3& position) {
  // The object is where the physics step or code left it; bring the
  // corridor along. A short move slides along the surface; a long one means
  // the object was put somewhere else, so the agent finds its place again.
  const float* at = _corridor.Pos();
  const float d = Flat(position, at);
  if (d < 1e-4f) return;
  if (d > std::max(2 * _radius, 1.0f)) {
    const bool hadPath = _hasPath;
    if (Attach(position) && hadPath) Plan(_destination);
    return;
  }
  NavMesh* mesh = NavMesh::Current();
  _corridor.MovePosition(&position.x, *mesh);
}

void NavMeshAgent::FixedUpdate() {
  // input: the object's position, the destination, speed and acceleration
  // in/out state: the corridor (position and path on the mesh), the velocity
  // output: the Rigidbody's velocity, or the transform moved along the mesh
  NavMesh* mesh = NavMesh::Current();
  if (!mesh || !mesh->IsBuilt()) return;
  Transform* t = _transform;  // cached: one pointer less to chase per agent and step
  const Vector3 position = t->GetPosition();
  if (_generation != mesh->Generation()) {
    const bool hadPath = _hasPath;
    if (!Attach(position)) return;
    if (hadPath) Plan(_destination);
  } else {
    Follow(position);
  }
  if (_generation < 0) return;
  const float dt = Time::FixedDeltaTime();

  Steer(mesh, dt);

  if (Rigidbody* rb = _rigidbody.Get(); rb && rb->IsActiveAndEnabled()) {
    rb->SetVelocity(_velocity);
    const float ground = _corridor.Pos()[1];
    if (position.y != ground) t->SetPosition(Vector3(position.x, ground, position.z));
  } else if (_velocity.x != 0 || _velocity.z != 0) {
    const Vector3 next = position + _velocity * dt;
    _corridor.MovePosition(&next.x, *mesh);
    const float* at = _corridor.Pos();
    Place(Vector3(at[0], at[1], at[2]));
  }
}

void NavMeshAgent::PrefetchUpdate() const {
  if (const char* body = static_cast<const char*>(_rigidbody.Address())) {
    __builtin_prefetch(body);
    __builtin_prefetch(body + 64);
  }
  __builtin_prefetch(_corridor.Path());
}

void NavMeshAgent::Steer(NavMesh* mesh, float dt) {
  // input: the next corners of the path, speed, acceleration
  // in/out state: _velocity, _landing (the last step was capped to end exactly on the goal)
  Vector3 desired(0);
  Vector3 ahead(0);         // unit direction to the end, on the final stretch
  float arrivalSpeed = -1;  // the most speed towards the end there; < 0 elsewhere
  bool landing = false;
  bool arrived = false;
  if (_hasPath && !_isStopped) {
    float corners[kSteerCorners * 3];
    unsigned char flags[kSteerCorners];
    dtPolyRef polys[kSteerCorners];
    const int n = _corridor.FindCorners(corners, flags, polys, kSteerCorners, *mesh);
    arrived = n == 0;  // Detour drops an end closer than 1 cm
    if (n > 0) {
      const float* at = _corridor.Pos();
      const float dx = corners[0] - at[0];
      const float dz = corners[2] - at[2];
      const float d = std::sqrt(dx * dx + dz * dz);
      if (d > 1e-5f) ahead = Vector3(dx / d, 0, dz / d);
      float speed = _speed;
      if (flags[0] & DT_STRAIGHTPATH_END) {
        const float left = d - _stoppingDistance;
        if (left <= kArrived) {
          arrived = true;
          speed = 0;
        } else {
          if (_autoBraking) speed = std::min(speed, std::sqrt(2 * _acceleration * left));
          landing = left / dt <= speed;
          speed = std::min(speed, left / dt);  // never past the end
        }
        arrivalSpeed = speed;
      }
      desired = ahead * speed;
    }
  }
  if (arrived && _landing) {
    // Braking has brought it onto the goal: stand there instead of creeping past.
    _velocity = Vector3(0);
    _landing = false;
    return;
  }
  Vector3 change = desired - _velocity;
  const float size = std::sqrt(change.x * change.x + change.z * change.z);
  const float most = _acceleration * dt;
  if (size > most) change *= most / size;
  _velocity += change;
  if (arrivalSpeed >= 0) {
    // Slowing down for the goal may brake harder than the acceleration, but
    // only along the way: a push aside or back (knockback) is kept.
    const float along = _velocity.x * ahead.x + _velocity.z * ahead.z;
    if (along > arrivalSpeed) _velocity -= ahead * (along - arrivalSpeed);
    _landing = landing;
  }
}

std::vector<Vector3> NavMeshAgent::GetPathCorners() const {
  std::vector<Vector3> out;
  if (!_hasPath || !IsOnNavMesh()) return out;
  NavMesh* mesh = NavMesh::Current();
  float corners[kListCorners * 3];
  unsigned char flags[kListCorners];
  dtPolyRef polys[kListCorners];
  const int n = _corridor.FindCorners(corners, flags, polys, kListCorners, *mesh);
  const float* at = _corridor.Pos();
  out.emplace_back(at[0], at[1], at[2]);
  for (int i = 0; i < n; ++i) out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  return out;
}

bool NavMeshAgent::GetNextCorner(Vector3& corner) const {
  if (!_hasPath || !IsOnNavMesh()) return false;
  // As many corners as the list asks for: which one comes first after the
  // passed ones can depend on how many were asked.
  float corners[kListCorners * 3];
  unsigned char flags[kListCorners];
  dtPolyRef polys[kListCorners];
  if (_corridor.FindCorners(corners, flags, polys, kListCorners, *NavMesh::Current()) == 0) return false;
  corner = Vector3(corners[0], corners[1], corners[2]);
  return true;
}

float NavMeshAgent::GetRemainingDistance() const {
  const std::vector<Vector3> corners = GetPathCorners();
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
  // Past the listed corners, the rest is taken as a straight line.
  if (!corners.empty()) {
    const float* end = _corridor.Target();
    total += glm::length(Vector3(end[0], end[1], end[2]) - corners.back());
  }
  return total;
}

Vector3 NavMeshAgent::GetNextPosition() const {
  if (!IsOnNavMesh()) return GetTransform()->GetPosition();
  const float* at = _corridor.Pos();
  return Vector3(at[0], at[1], at[2]);
}

}  // namespace engine
