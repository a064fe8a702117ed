#pragma once
// How the price of a global perk level grows: the first level bought costs
// the base price, and every level bought multiplies the price by the factor,
// whichever set it belongs to.

#include <cstdint>

#include "engine/assets/Asset.h"

class PerkStorePriceConfig : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override;

  int32_t BasePrice() const { return _basePrice; }
  float PriceMod() const { return _priceMod; }

  // The price of the next level after perksUpgradesCount levels bought:
  // PriceMod to that power times BasePrice, in single precision as the store
  // has always shown it, rounded to the nearest whole gold with exact halves
  // going to the even number.
  int32_t GetPrice(int32_t perksUpgradesCount) const;
  static int32_t RoundHalfToEven(float value);

 private:
  int32_t _basePrice = 100;
  float _priceMod = 1.05f;
};
