#pragma once
// A set owned at some level during a run: a perk (PerkUpgradeData) or a
// weapon (the weapon controller's upgrade data). Levels count from 1.

#include <cstdint>

class IPerkSet;

class IPerkUpgradeData {
 public:
  virtual ~IPerkUpgradeData() = default;
  virtual uint16_t Id() const = 0;
  virtual int32_t Level() const = 0;
  virtual const IPerkSet* Set() const = 0;
};
