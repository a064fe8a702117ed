#include "game/config/XPListConfig.h"

#include <algorithm>
#include <limits>
#include <string>

void XPListConfig::Fields(engine::Archive& a) { a.Field("_xps", _xps); }

void XPListConfig::OnValidate(engine::AssetContext& context) {
  if (_xps.empty()) context.Error("_xps", "needs the experience of at least one level");
  // A need of 0 or less would be passed again at once by every crystal, and
  // the level-up sequence would never end.
  for (size_t i = 0; i < _xps.size(); ++i) {
    if (!(_xps[i] > 0)) {
      context.Error("_xps[" + std::to_string(i) + "]",
                    "value " + std::to_string(_xps[i]) + " must be above 0");
    }
  }
}

float XPListConfig::XPByLevel(int level) const {
  if (_xps.empty()) return std::numeric_limits<float>::max();
  const int last = static_cast<int>(_xps.size()) - 1;
  return _xps[std::clamp(level - 1, 0, last)];
}
