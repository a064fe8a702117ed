#pragma once
// A box of `size` (full lengths along the object's X, Y and Z) around the
// centre: on the ground plane a rectangle turned with the object, over the
// height range centre ± size.y / 2. Sizes follow the transform's scale.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  void Fields(Archive& archive) override;
  void ComputeShape(ColliderShape& out) const override;

  const Vector3& GetSize() const { return _size; }
  void SetSize(const Vector3& size);

 private:
  Vector3 _size{1, 1, 1};
};

}  // namespace engine
