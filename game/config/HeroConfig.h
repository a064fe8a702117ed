#pragma once
// One hero: id (its place in the game configuration's hero list, from 1),
// store picture (a sprite name), name, experience table, starting weapon,
// starting attributes and price in gold. AttributesCopy hands out a new copy
// of the starting attributes at every call, so a run never changes the asset.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "game/config/AttributesData.h"
#include "game/config/HeroCommonConfig.h"
#include "game/config/XPListConfig.h"

class WeaponSetConfig;

class HeroConfig : public engine::Asset {
 public:
  HeroConfig();
  ~HeroConfig() override;
  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  const engine::AssetRef<HeroCommonConfig>& CommonConfig() const { return _commonConfig; }
  uint16_t Id() const { return _id; }
  const std::string& Icon() const { return _icon; }
  const std::string& Name() const { return _name; }
  const std::string& Description() const { return _description; }
  const engine::AssetRef<XPListConfig>& MaxXps() const { return _maxXps; }
  const engine::AssetRef<WeaponSetConfig>& DefaultWeapon() const { return _defaultWeapon; }
  int32_t Cost() const { return _cost; }
  std::shared_ptr<AttributesData> AttributesCopy() const { return std::make_shared<AttributesData>(_attributes); }

 private:
  engine::AssetRef<HeroCommonConfig> _commonConfig;
  uint16_t _id = 0;  // authored as 1 or more
  std::string _icon;
  std::string _name = "Vellik";
  std::string _description;  // no screen shows it
  engine::AssetRef<XPListConfig> _maxXps;
  engine::AssetRef<WeaponSetConfig> _defaultWeapon;
  AttributesData _attributes;
  int32_t _cost = 0;
};
