#pragma once
// A capsule: a cylinder of `radius` with round ends, `height` long from end
// to end (at least 2 x radius) along its `direction` axis of the object (X,
// Y or Z). Standing (Y, the default) it is a circle on the ground plane over
// the height range centre ± height / 2; lying along X or Z it is a rounded
// strip on the ground over centre ± radius. The radius is scaled by the
// larger scale factor across the axis, the height by the one along it.

#include "engine/physics/Collider.h"
#include "engine/core/Archive.h"  // after the collider: it needs GameObject complete

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
 public:
  void Fields(Archive& archive) override;
  void ComputeShape(ColliderShape& out) const override;

  float GetRadius() const { return _radius; }
  void SetRadius(float radius);
  float GetHeight() const { return _height; }
  void SetHeight(float height);
  CapsuleDirection GetDirection() const { return _direction; }
  void SetDirection(CapsuleDirection direction);

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  CapsuleDirection _direction = CapsuleDirection::Y;
};

}  // namespace engine

HF_ENUM_NAMES(engine::CapsuleDirection, {engine::CapsuleDirection::X, "X"},
              {engine::CapsuleDirection::Y, "Y"}, {engine::CapsuleDirection::Z, "Z"});
