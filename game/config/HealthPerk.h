#pragma once
// A run-time reward offered when nothing is left to upgrade, or won in the
// chest roulette: an amount of health, healed by the run director as a whole number. Not an asset and never part of a weighted draw,
// so it raises NotImplementedError for Id, UnlockLevel and WeightChance.

#include "game/config/IUpgradeConfig.h"

class HealthPerk : public IUpgradeConfig {
 public:
  explicit HealthPerk(float value) : _value(value) {}

  uint16_t Id() const override;
  ::UpgradeType UpgradeType() const override { return ::UpgradeType::Health; }
  int32_t UnlockLevel() const override;
  float WeightChance() const override;
  float Value() const override { return _value; }
  void SetValue(float value) override { _value = value; }

 private:
  float _value;
};
