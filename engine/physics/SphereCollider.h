#pragma once
// A sphere: on the ground plane a circle of `radius` around the centre, and
// the height range centre ± radius. The radius is scaled by the largest of
// the transform's three scale factors.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  void Fields(Archive& archive) override;
  void ComputeShape(ColliderShape& out) const override;

  float GetRadius() const { return _radius; }
  void SetRadius(float radius);
  // The radius in world units, after scaling.
  float GetWorldRadius() const;

 private:
  float _radius = 0.5f;
};

}  // namespace engine
