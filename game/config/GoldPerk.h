#pragma once
// A run-time reward offered when nothing is left to upgrade, or won in the
// chest roulette: an amount of gold, given by the run director as whole gold (the hero's gold boost applies). Not an asset and never part of a weighted draw,
// so it raises NotImplementedError for Id, UnlockLevel and WeightChance.

#include "game/config/IUpgradeConfig.h"

class GoldPerk : public IUpgradeConfig {
 public:
  explicit GoldPerk(float value) : _value(value) {}

  uint16_t Id() const override;
  ::UpgradeType UpgradeType() const override { return ::UpgradeType::Gold; }
  int32_t UnlockLevel() const override;
  float WeightChance() const override;
  float Value() const override { return _value; }
  void SetValue(float value) override { _value = value; }

 private:
  float _value;
};
