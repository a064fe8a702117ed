#pragma once
// One perk set owned at a level during a run (a global perk from the saved
// levels, or an in-run perk), level 1 when made. The current entry is the one
// at index Level - 1 clamped into the set's entries.

#include <cstdint>
#include <memory>

#include "game/config/IPerkUpgradeData.h"
#include "game/config/PerkSetConfig.h"

class PerkUpgradeData : public IPerkUpgradeData {
 public:
  explicit PerkUpgradeData(std::shared_ptr<PerkSetConfig> config);

  uint16_t Id() const override { return _id; }
  int32_t Level() const override { return _level; }
  void SetLevel(int32_t level) { _level = level; }
  const IPerkSet* Set() const override { return _perkSet.get(); }
  const std::shared_ptr<PerkSetConfig>& PerkSet() const { return _perkSet; }
  // The entry of the owned level; null only for a set without entries, which
  // content validation refuses.
  const PerkConfig* CurrentPerk() const;

 private:
  uint16_t _id;
  int32_t _level = 1;
  std::shared_ptr<PerkSetConfig> _perkSet;
};
