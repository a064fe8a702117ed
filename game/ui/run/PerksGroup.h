#pragma once
// The slots of one chest kind, in order (1, 3 or 5 of them).

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/run/ChestPerk.h"

class PerksGroup : public engine::Component {
 public:
  void Fields(engine::Archive& a) override { a.Field("_perks", _perks); }

  std::span<const engine::Ref<ChestPerk>> Perks() const { return _perks; }

 private:
  std::vector<engine::Ref<ChestPerk>> _perks;
};
