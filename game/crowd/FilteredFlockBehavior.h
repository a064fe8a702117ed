#pragma once
// A flat behaviour that may look at only part of the context: the transforms
// its filter keeps, or the whole context when it has no filter.

#include "engine/core/Archive.h"
#include "game/crowd/ContextFilter.h"
#include "game/crowd/FlockBehavior.h"

class FilteredFlockBehavior : public FlockBehavior {
 public:
  void Fields(engine::Archive& a) override { a.Field("filter", filter); }

  engine::AssetRef<ContextFilter> filter;

 protected:
  std::vector<engine::Transform*> Filtered(FlockAgent& agent, const std::vector<engine::Transform*>& context) {
    return filter ? filter->Filter(agent, context) : context;
  }
};
