#pragma once
// What a pick-up is, as stored in drop tables and read by the arena. The
// numbers are the stored values; content may use the names instead.

#include "engine/core/Archive.h"

enum class CollectableType : int {
  None = 0,
  Xp = 10,
  Hp = 20,
  Magnet = 30,
  Chest = 40,
  Currency = 50,
};

HF_ENUM_NAMES(CollectableType, {CollectableType::None, "None"}, {CollectableType::Xp, "Xp"},
              {CollectableType::Hp, "Hp"}, {CollectableType::Magnet, "Magnet"},
              {CollectableType::Chest, "Chest"}, {CollectableType::Currency, "Currency"});
