#pragma once
// A float range; nothing checks that Min is not above Max.

#include "engine/core/Archive.h"

namespace Base::Tools {

struct RangeFloat {
  float Min = 0;
  float Max = 0;
  void Fields(engine::Archive& a) {
    a.Field("Min", Min);
    a.Field("Max", Max);
  }
};

}  // namespace Base::Tools
