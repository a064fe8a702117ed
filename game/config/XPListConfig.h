#pragma once
// The experience a hero needs for each level of a run: entry i is the need at
// level i + 1 (entry 0 at level 1). Levels before the first entry read the
// first, levels past the end read the last; an empty list is never passed.

#include <vector>

#include "engine/assets/Asset.h"

class XPListConfig : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  const std::vector<float>& Xps() const { return _xps; }
  // Experience needed at level; the largest finite float when the list is empty.
  float XPByLevel(int level) const;

 private:
  std::vector<float> _xps;
};
