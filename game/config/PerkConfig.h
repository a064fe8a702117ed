#pragma once
// One level of a perk set: its name, description and picture (a sprite name)
// and the attribute bonus of the whole set at this level (not the step from
// the level below: only the entry of the current level is ever applied). The
// id is the owning set's, written by the set when it is loaded.

#include <cstdint>
#include <string>

#include "game/config/AttributesData.h"
#include "game/config/BasePerkConfig.h"

class PerkConfig : public BasePerkConfig {
 public:
  void Fields(engine::Archive& a) override;

  uint16_t Id() const { return _id; }
  void SetId(uint16_t id) { _id = id; }
  const std::string& Name() const { return _name; }
  // The level's display name; the engine object's name is GetName().
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Description() const { return _description; }
  void SetDescription(std::string description) { _description = std::move(description); }
  const std::string& Icon() const { return _icon; }
  void SetIcon(std::string icon) { _icon = std::move(icon); }
  AttributesData& UpgradeData() { return _upgradeData; }
  const AttributesData& UpgradeData() const { return _upgradeData; }

 private:
  uint16_t _id = 0;  // hidden from authors
  std::string _name = "Default";
  std::string _description = "Default description";
  std::string _icon;
  AttributesData _upgradeData;
};
