#pragma once
// Keeps the context transforms whose objects are on a layer of mask (bit n
// for layer n), in their order.

#include <cstdint>

#include "engine/core/Archive.h"
#include "game/crowd/ContextFilter3D.h"

class PhysicsLayerFilter3D : public ContextFilter3D {
 public:
  void Fields(engine::Archive& a) override { a.Field("mask", mask); }
  std::vector<engine::Transform*> Filter(FlockAgent3D& agent,
                                         const std::vector<engine::Transform*>& original) override;

  uint32_t mask = 0;
};
