#pragma once
// One hero during a run: its configuration's id, name and configuration, its
// live state (health, experience, level and gold of the run) and its current
// attributes: the configuration's starting attributes plus the current entry
// of every perk set it owns, recomputed from scratch whenever perks change.
//
// The live state's class belongs to the fighters' code (the combat folder),
// which makes the state: its NewHeroData gives a hero's data with a fresh
// state at the starting maximum health. This folder needs only the
// declaration.

#include <cstdint>
#include <memory>
#include <string>

#include "game/config/AttributesData.h"
#include "game/config/HeroConfig.h"
#include "game/config/PerkUpgradeData.h"

class PlayerEntityData;

class HeroData {
 public:
  // With a state made by the caller (or none).
  HeroData(std::shared_ptr<HeroConfig> config, std::shared_ptr<PlayerEntityData> state);

  uint16_t Id() const { return _id; }
  const std::string& Name() const { return _name; }
  const std::shared_ptr<HeroConfig>& Config() const { return _config; }
  const std::shared_ptr<PlayerEntityData>& CurrentState() const { return _currentState; }
  void SetCurrentState(std::shared_ptr<PlayerEntityData> state) { _currentState = std::move(state); }
  const std::shared_ptr<AttributesData>& Attributes() const { return _attributes; }
  void SetAttributes(std::shared_ptr<AttributesData> attributes) { _attributes = std::move(attributes); }

  // Adds the bonus of the perk's current entry to the attributes.
  void ApplyPerk(const PerkUpgradeData& perk);
  // A fresh copy of the starting attributes; whoever holds the previous
  // block keeps its old values.
  void ResetToDefaultAttributes();

 private:
  uint16_t _id = 0;
  std::string _name;
  std::shared_ptr<HeroConfig> _config;
  std::shared_ptr<PlayerEntityData> _currentState;
  std::shared_ptr<AttributesData> _attributes;
};
