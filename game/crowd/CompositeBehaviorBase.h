#pragma once
// What the flat and 3D composite behaviours share: their behaviours and
// weights as content fields, the content check of those lists, and the
// rule that unpaired lists move nothing. Each flavour blends the moves its
// own way.

#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Log.h"
#include "game/crowd/CompositeValidation.h"

template <class Behaviour>
class CompositeBehaviorBase : public Behaviour {
 public:
  void Fields(engine::Archive& a) override {
    a.Field("behaviors", behaviors);
    a.Field("weights", weights);
  }
  void OnValidate(engine::AssetContext& context) override {
    CheckCompositeBehaviors(*this, behaviors, weights, context);
  }

  std::vector<engine::AssetRef<Behaviour>> behaviors;
  std::vector<float> weights;

 protected:
  // behaviors and weights go in pairs: lists of unequal length are a data
  // fault, logged as "Data mismatch in <asset>", and the composite then
  // moves nothing.
  bool Paired() const {
    if (weights.size() == behaviors.size()) return true;
    engine::Log::Error("Data mismatch in " + CompositeAssetName(*this));
    return false;
  }
};
