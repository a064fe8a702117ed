/*
 * Picks a direction once at Setup and then pushes the body along it at constant speed each fixed
 * step, so a ricochet only has to change Direction. Aiming, scatter and normalising run in that
 * order: the aim may have any length, and normalising it last makes Speed alone decide how fast
 * the projectile flies. Facing follows Direction separately, when the template asks for it.
 */
#include "game/weapons/ForwardMovement.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/NeariestColliders.h"
#include "game/foundation/LayerEnum.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/WeaponData.h"

namespace {

// Length of the ray that looks for the surface a ricochet mirrors off.
constexpr float kRicochetRayLength = 2.0f;

engine::Vector3 PositionOf(const engine::Collider* collider) { return collider->GetTransform()->GetPosition(); }

// A uniformly chosen entry of the finder's list (entries whose enemy is gone
// do not count), or null when there is none.
engine::Collider* RandomEntry(const NeariestColliders* finder) {
  if (!finder) return nullptr;
  std::vector<engine::Collider*> live;
  for (const auto& entry : finder->NearestColliders()) {
    if (engine::Collider* c = entry.Get()) live.push_back(c);
  }
  if (live.empty()) return nullptr;
  // The integer range leaves out its upper end, so the index stays below the list's size; the
  // empty list was turned away above.
  return live[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
}

engine::Vector3 Flat(const engine::Vector3& v) { return engine::Vector3(v.x, 0, v.z); }

}  // namespace

void ForwardMovement::Fields(engine::Archive& a) {
  BaseMovement::Fields(a);
  a.Field("_rotateToDirection", _rotateToDirection);
  a.Field("_rb", _rb);
}

void ForwardMovement::Awake() {
  if (!_rb) _rb = GetComponent<engine::Rigidbody>();
}

engine::Vector3 ForwardMovement::DirectionAt(float degrees) {
  const float t = glm::radians(degrees);
  return engine::Vector3(std::sin(t), 0, std::cos(t));
}

// Positive angles turn +Z towards +X, as in DirectionAt: (0, 0, 1) turned by 90 gives (1, 0, 0).
// The height part is left alone, so a thrown weapon keeps its slope under scatter.
engine::Vector3 ForwardMovement::Turn(const engine::Vector3& d, float degrees) {
  const float t = glm::radians(degrees);
  const float c = std::cos(t);
  const float s = std::sin(t);
  return engine::Vector3(d.x * c + d.z * s, d.y, -d.x * s + d.z * c);
}

engine::Vector3 ForwardMovement::AimingDirection(const ChargeInfo& info, const engine::Vector3& p) {
  // Serves as the fallback direction when the chosen kind of target has no enemy to offer.
  const engine::Vector3 s = engine::Random::InsideUnitSphere();
  const engine::Vector3 h = info.Parent ? info.Parent->GetPosition() : engine::Vector3(0);
  const WeaponData& data = *info.Data;
  switch (data.WeaponType()) {
    case WeaponType::ThrowableAreaDamage:
      switch (data.ThrowableTarget()) {
        case ThrowableTargetType::RandomPositionInRadius: {
          const engine::Vector2 u = engine::Random::InsideUnitCircle();
          const float r = data.Radius();
          // Aims from the projectile down to height 0. With the hero at (10, 0, 5), the projectile
          // at (10, 1, 5), radius 4 and a draw of (0.5, 0), the result is (2, -1, 0).
          return engine::Vector3(h.x + u.x * r - p.x, 0 - p.y, h.z + u.y * r - p.z);
        }
        case ThrowableTargetType::RandomEnemyInRadius: {
          const engine::Collider* enemy = RandomEntry(info.NearestColliders);
          return enemy ? PositionOf(enemy) - p : s;
        }
        default:
          return s;
      }
    case WeaponType::ProjectileShot:
      switch (data.Target()) {
        case ProjectileWeaponTarget::RandomEnemy: {
          const engine::Collider* enemy = RandomEntry(info.NearestColliders);
          // Shots measure from the hero and drop the height, so they fly level; the thrown case
          // above measures from the projectile and keeps it.
          return enemy ? Flat(PositionOf(enemy) - h) : Flat(s);
        }
        case ProjectileWeaponTarget::ClosestEnemy: {
          const engine::Collider* enemy = info.NearestColliders ? info.NearestColliders->ClosestCollider() : nullptr;
          return enemy ? Flat(PositionOf(enemy) - h) : Flat(s);
        }
        case ProjectileWeaponTarget::HeroDirection:
          return Flat(info.ParentMoveDirection);
        case ProjectileWeaponTarget::FourSideStar45Degree:
          // Shots 0 to 3 give 45, 135, 225 and 315 degrees; shot 4 comes round to 45 again.
          return DirectionAt(static_cast<float>(info.ShotsCount) * 90.0f + 45.0f);
        case ProjectileWeaponTarget::SixteenSideStar:
          return DirectionAt(static_cast<float>(info.ShotsCount) * 22.5f);
        case ProjectileWeaponTarget::RandomDirection:
          return Flat(engine::Random::InsideUnitSphere());
        default:
          engine::Log::Error("Achtung! Not existing Projectile Target");
          return Flat(s);
      }
    default:
      return s;
  }
}

void ForwardMovement::Setup(ChargeInfo& info) {
  Data = info.Data;
  if (!Data) return;
  Speed = Data->ProjectileSpeed();
  _penetrationCount = Data->Penetration();
  engine::Vector3 d = AimingDirection(info, GetTransform()->GetPosition());
  if (Data->ScatterAngle() != 0) {
    const float half = Data->ScatterAngle() / 2;
    // A scatter angle of 30 turns the aim by something between -15 and 15 degrees.
    d = Turn(d, engine::Random::Range(-half, half));
  }
  Direction = engine::SafeNormalize(d);
}

void ForwardMovement::SetStartPosition(ChargeInfo& info, const engine::Vector3& offset) {
  const engine::Vector3 h = info.Parent ? info.Parent->GetPosition() : engine::Vector3(0);
  if (engine::Rigidbody* rb = _rb.Get()) {
    rb->SetPosition(h + offset);
  } else {
    GetTransform()->SetPosition(h + offset);
  }
}

void ForwardMovement::FixedUpdate() {
  if (!IsMoving) return;
  if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(Speed * Direction);
  if (_rotateToDirection) FaceDirection();
}

void ForwardMovement::FaceDirection() {
  const engine::Vector3 forward = engine::SafeNormalize(Direction);
  // Looking straight up or down would be parallel to the up vector, which leaves the rotation
  // undefined.
  if (forward == engine::Vector3(0) || std::abs(forward.y) > 0.9999f || forward == _facing) return;
  _facing = forward;
  const engine::Quaternion rotation = glm::quatLookAtLH(forward, engine::Vector3(0, 1, 0));
  if (engine::Rigidbody* rb = _rb.Get()) {
    rb->SetRotation(rotation);
  } else {
    GetTransform()->SetRotation(rotation);
  }
}

void ForwardMovement::OnTriggerEnter(engine::Collider& other) {
  if (!Data || _penetrationCount <= 0) return;
  const int layer = other.GetLayer();
  const bool offEnemy = layer == static_cast<int>(LayerEnum::Enemy) && Data->EnemyRicochet();
  const bool offWall = layer == static_cast<int>(LayerEnum::Obstacle) && Data->WallRicochet();
  if (offEnemy || offWall) Ricochet(other);
}

void ForwardMovement::Ricochet(engine::Collider& other) {
  --_penetrationCount;
  const engine::Vector3 d = Direction;
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Find()) {
    for (const engine::RaycastHit& hit : world->RaycastAll(GetTransform()->GetPosition(), d, kRicochetRayLength)) {
      // The ray may cross other colliders first; only the surface of the one touched gives the
      // right normal.
      if (hit.collider != &other) continue;
      // Reverses the part of d along the normal: (0.6, 0, 0.8) against a normal of (0, 0, -1) has
      // a dot product of -0.8 and becomes (0.6, 0, -0.8).
      engine::Vector3 reflected = d - 2.0f * glm::dot(d, hit.normal) * hit.normal;
      reflected.y = 0;
      Direction = reflected;
      return;
    }
  }
  // Any turn in this range has a cosine of -0.5 or less, so the projectile always heads back from
  // where it was going.
  Direction = Turn(d, static_cast<float>(engine::Random::Range(120, 240)));
}
