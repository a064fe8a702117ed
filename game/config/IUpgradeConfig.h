#pragma once
// Anything that can be chosen as an upgrade: a perk set, a weapon set, or a
// gold or health reward. Sets answer Id, UpgradeType, UnlockLevel and
// WeightChance and raise NotImplementedError on Value; rewards answer
// UpgradeType and Value and raise it on the others.

#include <cstdint>

#include "game/config/UpgradeType.h"

class IUpgradeConfig {
 public:
  virtual ~IUpgradeConfig() = default;
  virtual uint16_t Id() const = 0;
  virtual ::UpgradeType UpgradeType() const = 0;
  // The first arena, counted from 1, from which the upgrade can be newly offered.
  virtual int32_t UnlockLevel() const = 0;
  // Weight in weighted draws (level-up offers, chest roulette).
  virtual float WeightChance() const = 0;
  // Amount of gold or health of a reward.
  virtual float Value() const = 0;
  virtual void SetValue(float value) = 0;
};
