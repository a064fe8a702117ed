#pragma once
// The parameters of the three vibration strengths, each array indexed
// 0 = low, 1 = medium, 2 = high: a continuous haptic's intensity and
// sharpness (0..1) and duration (seconds), and a plain vibration's amplitude
// (1..255) and duration (milliseconds). Each array holds exactly three
// entries; loading refuses any other count.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Asset.h"

class VibrationConfiguration : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  std::span<const float> HapticIntencities() const { return _hapticIntensities; }
  std::span<const float> HapticSharpenesses() const { return _hapticSharpnesses; }
  std::span<const float> HapticDurations() const { return _hapticDurations; }
  std::span<const uint16_t> GeneralIntencities() const { return _generalIntensities; }
  std::span<const uint16_t> GeneralDurations() const { return _generalDurations; }

 private:
  std::vector<float> _hapticIntensities{0.1f, 0.5f, 1.0f};
  std::vector<float> _hapticSharpnesses{0.1f, 0.5f, 1.0f};
  std::vector<float> _hapticDurations{0.1f, 0.1f, 0.1f};
  std::vector<uint16_t> _generalIntensities{64, 128, 255};
  std::vector<uint16_t> _generalDurations{100, 100, 100};
};
