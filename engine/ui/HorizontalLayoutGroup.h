#pragma once
// Lays its children out in one row, left to right (see
// HorizontalOrVerticalLayoutGroup for sizes, slots and alignment).

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

}  // namespace engine
