#pragma once
// The size of an experience crystal. An enemy drops the size named in its
// configuration; the prefabs configuration maps each size to its template.

#include "engine/core/Archive.h"

enum class XPCrystalType : int {
  None = 0,
  Small = 10,
  Medium = 20,
  Large = 30,
};

HF_ENUM_NAMES(XPCrystalType, {XPCrystalType::None, "None"}, {XPCrystalType::Small, "Small"},
              {XPCrystalType::Medium, "Medium"}, {XPCrystalType::Large, "Large"});
