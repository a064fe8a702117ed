#include "game/config/PerkStorePriceConfig.h"

#include <cmath>
#include <limits>

void PerkStorePriceConfig::Fields(engine::Archive& a) {
  a.Field("_basePrice", _basePrice);
  a.Field("_priceMod", _priceMod);
}

int32_t PerkStorePriceConfig::RoundHalfToEven(float value) {
  // Done by hand rather than through the floating-point rounding mode, which
  // other code may have changed.
  const float below = std::floor(value);
  const float fraction = value - below;
  float rounded = below;
  if (fraction > 0.5f) {
    rounded = below + 1;
  } else if (fraction == 0.5f) {
    rounded = std::fmod(below, 2.0f) == 0 ? below : below + 1;
  }
  // A price past what gold can hold is shown as the most gold there is.
  if (!(rounded < static_cast<float>(std::numeric_limits<int32_t>::max())))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

int32_t PerkStorePriceConfig::GetPrice(int32_t perksUpgradesCount) const {
  const float p = std::pow(_priceMod, static_cast<float>(perksUpgradesCount));
  const float v = p * static_cast<float>(_basePrice);
  return RoundHalfToEven(v);
}
