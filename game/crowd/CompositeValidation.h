#pragma once
// What the flat and 3D composite behaviours share: the name their messages
// give, and the content check of their behaviour lists.

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

// The asset's name: its own, else its file's name without folder and
// extension ("config/crowd/Composite2D.json" -> "Composite2D").
inline std::string CompositeAssetName(const engine::Asset& asset) {
  if (!asset.GetName().empty()) return asset.GetName();
  std::string name = asset.Path();
  if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name.empty() ? asset.TypeName() : name;
}

// Reports lists of unequal length, empty entries, and a composite that
// contains itself (directly or through other composites), which would steer
// for ever. The entry that closes such a circle is dropped: the composites
// would otherwise hold each other alive for ever as well.
template <class Composite, class Behaviour>
void CheckCompositeBehaviors(const Composite& self, std::vector<engine::AssetRef<Behaviour>>& behaviors,
                             const std::vector<float>& weights, engine::AssetContext& context) {
  if (behaviors.size() != weights.size()) {
    context.Error("weights", "there are " + std::to_string(behaviors.size()) + " behaviors but " +
                                 std::to_string(weights.size()) + " weights; the composite moves nothing");
  }
  // Walks the composites below, each once.
  std::vector<const Composite*> seen;
  auto contains = [&](auto&& self_, const Composite* c) -> bool {
    for (const auto& b : c->behaviors) {
      const auto* inner = dynamic_cast<const Composite*>(b.Get());
      if (!inner) continue;
      if (inner == &self) return true;
      bool visited = false;
      for (const Composite* s : seen) visited |= s == inner;
      if (visited) continue;
      seen.push_back(inner);
      if (self_(self_, inner)) return true;
    }
    return false;
  };
  for (size_t i = 0; i < behaviors.size(); ++i) {
    const std::string field = "behaviors[" + std::to_string(i) + "]";
    if (!behaviors[i]) {
      context.Error(field, "no behavior");
    } else if (const auto* inner = dynamic_cast<const Composite*>(behaviors[i].Get())) {
      if (inner == &self || (seen.push_back(inner), contains(contains, inner))) {
        context.Error(field, "\"" + behaviors[i].Path() + "\" contains this composite itself");
        behaviors[i] = {};
      }
    }
  }
}
