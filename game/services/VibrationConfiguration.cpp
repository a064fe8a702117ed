/*
 * Loads the vibration parameters and checks them after loading. Each array is brought to exactly
 * three in-range entries, with every correction reported as an error, so that indices 0 to 2 can
 * be used afterwards.
 */
#include "game/services/VibrationConfiguration.h"

#include <string>

namespace {

template <class T>
void CheckThree(engine::AssetContext& context, const char* field, std::vector<T>& values, T low, T high) {
  if (values.size() != 3) {
    context.Error(field, "holds " + std::to_string(values.size()) + " entries; it needs 3 (low, medium, high)");
    // Keeps the first three entries, or pads with the last one: {0.2, 0.7} becomes {0.2, 0.7,
    // 0.7}. An empty array is filled with the lower limit.
    values.resize(3, values.empty() ? low : values.back());
  }
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] < low || values[i] > high) {
      context.Error(std::string(field) + "[" + std::to_string(i) + "]",
                    "value " + std::to_string(values[i]) + " is outside " + std::to_string(low) + " to " +
                        std::to_string(high));
      // Moves the value to the nearer limit: an amplitude of 300 becomes 255, and 0 becomes 1.
      values[i] = values[i] < low ? low : high;
    }
  }
}

}  // namespace

void VibrationConfiguration::Fields(engine::Archive& a) {
  a.Field("_hapticIntensities", _hapticIntensities);
  a.Field("_hapticSharpnesses", _hapticSharpnesses);
  a.Field("_hapticDurations", _hapticDurations);
  a.Field("_generalIntensities", _generalIntensities);
  a.Field("_generalDurations", _generalDurations);
}

void VibrationConfiguration::OnValidate(engine::AssetContext& context) {
  CheckThree(context, "_hapticIntensities", _hapticIntensities, 0.0f, 1.0f);
  CheckThree(context, "_hapticSharpnesses", _hapticSharpnesses, 0.0f, 1.0f);
  CheckThree(context, "_hapticDurations", _hapticDurations, 0.0f, 10.0f);
  // The type is spelled out because the int literals would otherwise conflict with the vector's
  // uint16_t in template deduction.
  CheckThree<uint16_t>(context, "_generalIntensities", _generalIntensities, 1, 255);
  CheckThree<uint16_t>(context, "_generalDurations", _generalDurations, 0, 10000);
}
