#pragma once
// A 3D behaviour that may look at only part of the context: the transforms
// its filter keeps, or the whole context when it has no filter.

#include "engine/core/Archive.h"
#include "game/crowd/ContextFilter3D.h"
#include "game/crowd/FlockBehavior3D.h"

class FilteredFlockBehavior3D : public FlockBehavior3D {
 public:
  void Fields(engine::Archive& a) override { a.Field("filter", filter); }

  engine::AssetRef<ContextFilter3D> filter;

 protected:
  std::vector<engine::Transform*> Filtered(FlockAgent3D& agent, const std::vector<engine::Transform*>& context) {
    return filter ? filter->Filter(agent, context) : context;
  }
};
