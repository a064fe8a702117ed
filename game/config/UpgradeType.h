#pragma once
// The kind of an upgrade that a level-up or a chest can give; the run
// director applies a chosen upgrade by this kind.

#include <cstdint>

#include "engine/core/Archive.h"

enum class UpgradeType : int32_t {
  None = 0,
  HeroAttribute = 10,  // a perk set
  Weapon = 20,         // a weapon set
  Gold = 30,           // a gold reward
  Health = 40,         // a health reward
};

HF_ENUM_NAMES(UpgradeType, {UpgradeType::None, "None"}, {UpgradeType::HeroAttribute, "HeroAttribute"},
              {UpgradeType::Weapon, "Weapon"}, {UpgradeType::Gold, "Gold"},
              {UpgradeType::Health, "Health"});
