#pragma once
// Lays its children out in one column, top to bottom (see
// HorizontalOrVerticalLayoutGroup for sizes, slots and alignment).

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace engine
